#pragma once

#include "platform/color.h"
#include "platform/font.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject *sender)>;

// Runs an event handler; anything it throws is shown in an error box and the
// program goes on.
void Dispatch(const std::function<void()> &handler);
void ShowErrorMessage(const QString &text);

enum class TAlign { None, Top, Bottom, Left, Right, Client };

enum TAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// What a screen reader takes a control for, where its kind alone does not say.
enum class TAccessibleRole {
    Default,
    Group,      // a region named by its label
    List,       // its child controls are the items of one list
    ListItem,
    Decoration, // left out, with everything inside it
};

class QAccessibleInterface;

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

    // What a screen reader hears of the control besides what it shows. The
    // program supplies the words; the control only carries them.
    void setAccessibleRole(TAccessibleRole role) { m_accessibleRole = role; }
    TAccessibleRole accessibleRole() const { return m_accessibleRole; }
    // Says in words what the control's colours say.
    void setDescription(const QString &description);
    QString description() const { return m_description; }
    // The item that a list has marked.
    void setSelected(bool selected);
    bool selected() const { return m_selected; }
    // The label that names this control, if any (see TLabel::setFocusControl).
    TControl *label() const { return m_label; }
    // The text the control shows, as a screen reader reads it.
    virtual QString text() const { return {}; }
    // The widget a screen reader knows this control by.
    virtual QWidget *accessibleWidget() { return this; }
    // The interface through which a screen reader reads this control; asked
    // for only when one is listening.
    virtual QAccessibleInterface *createAccessible();

protected:
    // The label that names this control was set or changed its caption.
    virtual void labelChanged() {}
    virtual int autoHeight() const { return -1; }
    virtual void appearanceChanged() {}
    void requestParentRealign();
    // A toolkit widget that does this control's work and covers all of it.
    void setInner(QWidget *inner);
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintBackground(QPainter &painter);

private:
    friend class TLabel;
    void setLabel(TControl *label);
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
    TAccessibleRole m_accessibleRole = TAccessibleRole::Default;
    QString m_description;
    bool m_selected = false;
    QPointer<TControl> m_label;
};
