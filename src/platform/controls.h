#pragma once

#include "platform/color.h"
#include "platform/font.h"

#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QPlainTextEdit;
class QTabBar;

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject *sender)>;

// Runs an event handler; anything it throws is shown in an error box and the
// program goes on.
void Dispatch(const std::function<void()> &handler);
void ShowErrorMessage(const QString &text);

enum class TAlign { None, Top, Bottom, Left, Right, Client };

enum TAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

enum class TBevel { None, Raised };

// A control placed by docking or by bounds inside its parent control.
// Docked children are laid out top and bottom first, then left and right,
// then the one that fills what is left.
class TControl : public QWidget {
public:
    explicit TControl(TControl *parent);
    ~TControl() override;

    TControl *parentControl() const { return m_parent; }

    void setBounds(int left, int top, int width, int height);
    void setAlign(TAlign align);
    TAlign align() const { return m_align; }
    void setAlignMargins(int left, int top, int right, int bottom);
    void setAnchors(int anchors);

    void setColor(TColor color);
    TColor color() const { return m_color; }
    // A control that takes its parent's background paints none of its own.
    void setParentBackground(bool on);
    bool parentBackground() const { return m_parentBackground; }

    void setControlFont(const TFont &font);
    const TFont &controlFont() const { return m_font; }

    void setEnabled(bool enabled);

    // Position among the parent's children when the keyboard moves on; -1: last.
    void setTabOrder(int order) { m_tabOrder = order; }
    int tabOrder() const { return m_tabOrder; }
    // The widget that takes the keyboard focus for this control, if any.
    virtual QWidget *focusTarget() { return nullptr; }

    const std::vector<TControl *> &controls() const { return m_children; }

    // Client area of this control that docked children share.
    virtual QRect clientArea() const { return rect(); }
    void realign();

protected:
    virtual int autoHeight() const { return -1; }
    virtual void appearanceChanged() {}
    void requestParentRealign();
    // A toolkit widget that does this control's work and covers all of it.
    void setInner(QWidget *inner);
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintBackground(QPainter &painter);

private:
    void applyGeometry(const QRect &r);
    void placeAnchored(const QRect &area);

    TControl *m_parent = nullptr;
    QWidget *m_inner = nullptr;
    std::vector<TControl *> m_children;
    TAlign m_align = TAlign::None;
    QMargins m_alignMargins;
    int m_anchors = akLeft | akTop;
    QMargins m_anchorGaps;  // distances to the parent's edges when anchored
    bool m_anchored = false;
    TColor m_color = clBtnFace;
    bool m_parentBackground = false;
    TFont m_font;
    int m_tabOrder = -1;
    bool m_realigning = false;
};

// A panel: an optional 1 px raised bevel, an optional sunken 2 px edge around
// it and a band of its own colour inside; a caption centred on one line.
class TPanel : public TControl {
public:
    explicit TPanel(TControl *parent);

    void setBevelOuter(TBevel bevel);
    void setSunkenEdge(bool on);
    void setBorderWidth(int width);
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    QRect clientArea() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int frameWidth() const;

    TBevel m_bevel = TBevel::Raised;
    bool m_sunkenEdge = false;
    int m_borderWidth = 0;
    QString m_caption;
};

// A line of text drawn at the top of the label. A label docked to the top or
// bottom takes the height of its text. A disabled label shows its text
// embossed in the desktop's shadow and highlight colours.
class TLabel : public TControl {
public:
    explicit TLabel(TControl *parent);

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    void setAlignment(Qt::Alignment horizontal);
    void setTransparent(bool on) { setParentBackground(on); }

protected:
    int autoHeight() const override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

enum class TScrollStyle { None, Vertical, Horizontal, Both };

// A multi-line text box whose lines the program changes one by one.
class TMemo : public TControl {
public:
    explicit TMemo(TControl *parent);

    void setReadOnly(bool on);
    void setScrollBars(TScrollStyle bars);
    void setWordWrap(bool on);

    // The memo's lines: logical lines, however they are wrapped on screen.
    void clear();
    void add(const QString &line);
    int count() const { return int(m_lines.size()); }
    QString line(int index) const;
    void setLine(int index, const QString &text);
    QStringList lines() const { return m_lines; }
    void setLines(const QStringList &lines);

    QWidget *focusTarget() override;
    QPlainTextEdit *editor() const { return m_edit; }

protected:
    void appearanceChanged() override;

private:
    void render();

    QPlainTextEdit *m_edit;
    QStringList m_lines;
};

// A push button with a 24 x 24 picture left of its caption. The picture's
// bottom-left pixel colour is transparent; a disabled button keeps the
// picture's place empty so its caption stays put.
class TBitBtn : public TControl {
public:
    explicit TBitBtn(TControl *parent);

    void setCaption(const QString &caption);
    QString caption() const;
    // `path` is an image resource; a file with "@2x" before the suffix is
    // used for high-density screens.
    void setGlyph(const QString &path);
    TNotifyEvent OnClick;

    void click();
    QWidget *focusTarget() override;

private:
    QAbstractButton *m_button;
};

class TTabSheet : public TControl {
public:
    TTabSheet(class TPageControl *pages, const QString &caption);
    QString caption() const { return m_caption; }

private:
    QString m_caption;
};

// Pages with tabs along the top; one page shows at a time.
class TPageControl : public TControl {
public:
    explicit TPageControl(TControl *parent);

    int pageCount() const { return int(m_pages.size()); }
    TTabSheet *page(int index) const { return m_pages.at(size_t(index)); }
    int activePageIndex() const;
    void setActivePageIndex(int index);

    QRect clientArea() const override;
    QWidget *focusTarget() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TTabSheet;
    void addPage(TTabSheet *page);

    QTabBar *m_tabs;
    std::vector<TTabSheet *> m_pages;
};

// The top-level window: fixed client size, a close box only, centred on the
// whole desktop when first shown.
class TForm : public TControl {
public:
    TForm();

    void setCaption(const QString &caption);
    void setClientSize(int width, int height);
    // One picture per size; the desktop picks the size it shows.
    void setIcon(const QStringList &files);
    // Links the focus of all controls in their tab order.
    void updateTabOrder();
    // The control that has the keyboard focus when the window is active.
    void setActiveControl(TControl *control);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_placed = false;
};
