/*
 * Puts a layout and painting layer over Qt widgets. Each TControl keeps its own child list, and
 * realign() hands out the client area to aligned children, then places the anchored ones; changes
 * of size, font, margins or frame lead back to it. The memo and the button stretch one Qt widget
 * over themselves, while the page control keeps a tab strip above its pages. User clicks run
 * through Dispatch(), which turns exceptions into a message box. focusTarget() names the widget
 * that really takes the keyboard, and the form chains these into the tab order, so
 * updateTabOrder() belongs after the controls are built.
 */
#include "platform/controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTextBlock>

#include <algorithm>
#include <climits>
#include <exception>

void ShowErrorMessage(const QString &text)
{
    // With no active window the parent is null and the box stands alone. exec() runs its own event
    // loop, so the caller resumes only after the box is closed, and other events may be handled
    // meanwhile.
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

namespace {

// A picture read by the format its name gives. Not sniffing the content
// keeps the toolkit from loading every image-format plugin to ask each one.
QImage ReadPicture(const QString &path)
{
    // A file that is missing, or whose content does not fit its suffix, gives a null image, so
    // callers have to expect one.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

// Exceptions must not unwind through Qt's event loop, so event handlers are run through here. An
// empty handler also ends in the message box, because calling it throws std::bad_function_call.
void Dispatch(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowErrorMessage(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorMessage(QStringLiteral("Unknown error"));
    }
}

namespace {

// The lower and right lines are drawn last, so the top-right and bottom-left corner pixels take
// the second colour.
void drawEdge(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void drawRaisedBevel(QPainter &painter, const QRect &r)
{
    drawEdge(painter, r, clBtnHighlight.toQColor(), clBtnShadow.toQColor());
}

// The two-pixel edge of a sunken box: shadow and dark shadow above and left,
// highlight and face below and right.
void drawSunkenEdge(QPainter &painter, const QRect &r)
{
    const QPalette palette = QGuiApplication::palette();
    drawEdge(painter, r, clBtnShadow.toQColor(), clBtnHighlight.toQColor());
    drawEdge(painter, r.adjusted(1, 1, -1, -1), palette.color(QPalette::Shadow), clBtnFace.toQColor());
}

void drawEmbossedText(QPainter &painter, const QRect &r, int flags, const QString &text)
{
    // The highlight copy lies one pixel down and right and has to be drawn first, so that the
    // shadow copy covers it where they overlap.
    painter.setPen(clBtnHighlight.toQColor());
    painter.drawText(r.translated(1, 1), flags, text);
    painter.setPen(clBtnShadow.toQColor());
    painter.drawText(r, flags, text);
}

} // namespace

// ---------------------------------------------------------------- TControl

TControl::TControl(TControl *parent) : QWidget(parent), m_parent(parent)
{
    // Creation order is kept in the list, and realign() relies on it: of two children with the
    // same alignment, the earlier one gets the outer place.
    if (m_parent)
        m_parent->m_children.push_back(this);
}

TControl::~TControl()
{
    // ~QWidget deletes the child widgets after this body has run and m_children is gone. Clearing
    // their back pointers first keeps their destructors from erasing themselves from a dead list.
    for (TControl *child : m_children)
        child->m_parent = nullptr;
    if (m_parent)
        std::erase(m_parent->m_children, this);
}

void TControl::setBounds(int left, int top, int width, int height)
{
    // The geometry goes first, because setAnchors() measures the gaps to the parent's edges from
    // it.
    applyGeometry(QRect(left, top, width, height));
    setAnchors(m_anchors);
}

// Lays the children out at once, whether or not the control is shown yet:
// a hidden widget hears of its new size only when it is shown.
void TControl::applyGeometry(const QRect &r)
{
    // Compared before setGeometry(), which changes size(). A mere move leaves the children alone,
    // as their positions are relative to this control.
    const bool resized = r.size() != size();
    setGeometry(r);
    // The inner widget is not in m_children, so realign() would never size it.
    if (m_inner)
        m_inner->setGeometry(rect());
    if (resized)
        realign();
}

void TControl::setAlign(TAlign align)
{
    m_align = align;
    requestParentRealign();
}

void TControl::setAlignMargins(int left, int top, int right, int bottom)
{
    m_alignMargins = QMargins(left, top, right, bottom);
    requestParentRealign();
}

// Records the distance to each edge of the parent's client area as it is now, so the parent should
// already have its intended size. If the area's right edge is 199 and the control's is 189, the
// gap is 10, and it is kept when the area later grows. The left and top pair needs no record,
// since such a control simply stays put.
void TControl::setAnchors(int anchors)
{
    m_anchors = anchors;
    m_anchored = m_parent && anchors != (akLeft | akTop);
    if (m_anchored) {
        const QRect area = m_parent->clientArea();
        m_anchorGaps = QMargins(geometry().left() - area.left(), geometry().top() - area.top(),
                                area.right() - geometry().right(), area.bottom() - geometry().bottom());
    }
}

void TControl::setColor(TColor color)
{
    m_color = color;
    // Lets a control that wraps a Qt widget pass the colour on, as TMemo does through the palette.
    appearanceChanged();
    update();
}

void TControl::setParentBackground(bool on)
{
    m_parentBackground = on;
    update();
}

void TControl::setControlFont(const TFont &font)
{
    m_font = font;
    // The Qt font is set too, so that a wrapped widget without a font of its own, such as the
    // button's, inherits it.
    QWidget::setFont(font.toQFont());
    appearanceChanged();
    // A new font can change autoHeight(), and with it the room left for the siblings.
    requestParentRealign();
    update();
}

void TControl::setEnabled(bool enabled)
{
    // A control that loses its enabled state while focused hands the focus to
    // the window itself, so the next Tab starts again from the first control.
    if (!enabled) {
        // Done before the widget is disabled, because Qt would then move the focus on to the next
        // widget by itself.
        QWidget *focused = QApplication::focusWidget();
        if (focused && (focused == this || isAncestorOf(focused)))
            window()->setFocus(Qt::OtherFocusReason);
    }
    QWidget::setEnabled(enabled);
}

void TControl::requestParentRealign()
{
    if (m_parent)
        m_parent->realign();
}

// Each aligned child takes a strip off the remaining area, in the order top, bottom, left, right,
// so top and bottom strips span the full width and side strips only the height between them.
// Placing a child can lead back here; the flag makes such a nested call return at once, and it is
// not queued for later.
void TControl::realign()
{
    if (m_realigning)
        return;
    m_realigning = true;
    QRect area = clientArea();
    // A negative autoHeight() means the control keeps the height it has.
    auto sized = [](TControl *c) { return c->autoHeight() >= 0 ? c->autoHeight() : c->height(); };
    auto place = [&](TAlign which, auto &&layout) {
        // A child that is a window of its own has screen coordinates and takes no part in the
        // layout.
        for (TControl *c : m_children)
            if (c->m_align == which && !c->isWindow())
                c->applyGeometry(layout(c, c->m_alignMargins));
    };
    place(TAlign::Top, [&](TControl *c, QMargins m) {
        QRect r(area.left() + m.left(), area.top() + m.top(), area.width() - m.left() - m.right(), sized(c));
        // QRect's bottom is the last row inside it, hence the +1. With the area at 0, a height of
        // 20 and margins of 2 above and 3 below, the child covers rows 2 to 21 and the area then
        // starts at 25.
        area.setTop(r.bottom() + 1 + m.bottom());
        return r;
    });
    place(TAlign::Bottom, [&](TControl *c, QMargins m) {
        const int h = sized(c);
        // Mirrors the top case: with the area ending at row 99 and the same height and margins,
        // the child covers rows 77 to 96 and the area then ends at 74.
        QRect r(area.left() + m.left(), area.bottom() + 1 - m.bottom() - h, area.width() - m.left() - m.right(), h);
        area.setBottom(r.top() - 1 - m.top());
        return r;
    });
    place(TAlign::Left, [&](TControl *c, QMargins m) {
        QRect r(area.left() + m.left(), area.top() + m.top(), c->width(), area.height() - m.top() - m.bottom());
        area.setLeft(r.right() + 1 + m.right());
        return r;
    });
    place(TAlign::Right, [&](TControl *c, QMargins m) {
        QRect r(area.right() + 1 - m.right() - c->width(), area.top() + m.top(), c->width(),
                area.height() - m.top() - m.bottom());
        area.setRight(r.left() - 1 - m.left());
        return r;
    });
    // The area is not reduced here, so several client children lie on top of one another. The
    // pages of a TPageControl depend on this.
    place(TAlign::Client, [&](TControl *, QMargins m) { return area.marginsRemoved(m); });
    // Anchors count from the whole client area, not from what the aligned children left over, and
    // only for children without an alignment.
    for (TControl *c : m_children)
        if (c->m_align == TAlign::None && c->m_anchored)
            c->placeAnchored(clientArea());
    m_realigning = false;
}

// Anchored to both opposite sides, the control stretches; anchored to the right or bottom alone,
// it moves and keeps its size. With a right gap of 10 and an area edge moved to 299, the right
// edge goes to 289.
void TControl::placeAnchored(const QRect &area)
{
    QRect r = geometry();
    if (m_anchors & akRight) {
        const int right = area.right() - m_anchorGaps.right();
        if (m_anchors & akLeft)
            r.setRight(right);
        else
            r.moveRight(right);
    }
    if (m_anchors & akBottom) {
        const int bottom = area.bottom() - m_anchorGaps.bottom();
        if (m_anchors & akTop)
            r.setBottom(bottom);
        else
            r.moveBottom(bottom);
    }
    // Not setBounds(), which would record the gaps anew; keeping the first ones stops small or
    // passing parent sizes from shifting the control for good.
    applyGeometry(r);
}

void TControl::paintBackground(QPainter &painter)
{
    // Left unpainted, the control shows what its parent has drawn beneath it.
    if (!m_parentBackground)
        painter.fillRect(rect(), m_color.toQColor());
}

void TControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
}

// Covers sizes that Qt sets without applyGeometry(). After applyGeometry() on a visible control it
// only repeats the same layout.
void TControl::resizeEvent(QResizeEvent *)
{
    if (m_inner)
        m_inner->setGeometry(rect());
    realign();
}

void TControl::setInner(QWidget *inner)
{
    m_inner = inner;
    m_inner->setGeometry(rect());
}


// ------------------------------------------------------------------ TPanel

TPanel::TPanel(TControl *parent) : TControl(parent) {}

void TPanel::setBevelOuter(TBevel bevel)
{
    m_bevel = bevel;
    // The frame width decides the client area, so the children have to move with it.
    realign();
    update();
}

void TPanel::setSunkenEdge(bool on)
{
    m_sunkenEdge = on;
    realign();
    update();
}

void TPanel::setBorderWidth(int width)
{
    m_borderWidth = width;
    realign();
    update();
}

void TPanel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

// Has to agree with what paintEvent() draws, or children would cover the edge. A sunken edge, a
// raised bevel and a border width of 3 give 2 + 1 + 3 = 6 pixels on each side.
int TPanel::frameWidth() const
{
    return (m_sunkenEdge ? 2 : 0) + (m_bevel == TBevel::Raised ? 1 : 0) + m_borderWidth;
}

QRect TPanel::clientArea() const
{
    const int f = frameWidth();
    return rect().adjusted(f, f, -f, -f);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    QRect r = rect();
    if (m_sunkenEdge) {
        drawSunkenEdge(painter, r);
        // The bevel goes inside the sunken edge. The border width has no drawing of its own and
        // stays plain background.
        r.adjust(2, 2, -2, -2);
    }
    if (m_bevel == TBevel::Raised)
        drawRaisedBevel(painter, r);
    if (m_caption.isEmpty())
        return;
    const QRect area = clientArea();
    // TextDontClip lets a long caption run past its rectangle, so the clip is what keeps it off
    // the frame.
    painter.setClipRect(area);
    painter.setFont(controlFont().toQFont());
    painter.setPen(controlFont().color.toQColor());
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, m_caption);
}

// ------------------------------------------------------------------ TLabel

TLabel::TLabel(TControl *parent) : TControl(parent) {}

void TLabel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TLabel::setAlignment(Qt::Alignment horizontal)
{
    m_alignment = horizontal;
    update();
}

// Only the top and bottom placements in realign() ask for this height; elsewhere the label keeps
// the height it was given.
int TLabel::autoHeight() const
{
    if (align() == TAlign::Top || align() == TAlign::Bottom)
        return controlFont().textHeight();
    return -1;
}

void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    painter.setFont(controlFont().toQFont());
    const int flags = int(m_alignment) | Qt::AlignTop | Qt::TextSingleLine;
    // The embossed look uses the button colours, so a disabled label ignores its font colour.
    if (!isEnabled()) {
        drawEmbossedText(painter, rect(), flags, m_caption);
        return;
    }
    painter.setPen(controlFont().color.toQColor());
    painter.drawText(rect(), flags, m_caption);
}

// ------------------------------------------------------------------- TMemo

TMemo::TMemo(TControl *parent) : TControl(parent), m_edit(new QPlainTextEdit(this))
{
    setInner(m_edit);
    // Tab leaves the memo instead of typing a tab character.
    m_edit->setTabChangesFocus(true);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    // Calls appearanceChanged(), which writes to m_edit, so the edit has to exist by now.
    setColor(clWindow);
    appearanceChanged();
}

void TMemo::setReadOnly(bool on)
{
    m_edit->setReadOnly(on);
    // Comes after setReadOnly(), which resets these flags to mouse selection alone; the keyboard
    // flag lets the text be selected with the keys as well.
    if (on)
        m_edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TMemo::setScrollBars(TScrollStyle bars)
{
    const bool vertical = bars == TScrollStyle::Vertical || bars == TScrollStyle::Both;
    const bool horizontal = bars == TScrollStyle::Horizontal || bars == TScrollStyle::Both;
    m_edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::setWordWrap(bool on)
{
    m_edit->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Breaks between words where it can, and inside a word only when the word is wider than the
    // box.
    m_edit->setWordWrapMode(on ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
}

// The edit covers the whole memo, so colour and font show only once they are handed to it.
void TMemo::appearanceChanged()
{
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, color().toQColor());
    palette.setColor(QPalette::Text, controlFont().color.toQColor());
    m_edit->setPalette(palette);
    m_edit->setFont(controlFont().toQFont());
}

void TMemo::clear()
{
    m_lines.clear();
    render();
}

void TMemo::add(const QString &line)
{
    m_lines.append(line);
    // Each change to m_lines sets the entire text again, so the cost grows with the number of
    // lines, and text typed into the box is replaced.
    render();
}

QString TMemo::line(int index) const
{
    // An index out of range reads as an empty string, just like a blank line; setLine() ignores
    // such an index and never adds a line.
    return index >= 0 && index < count() ? m_lines.at(index) : QString();
}

void TMemo::setLine(int index, const QString &text)
{
    if (index < 0 || index >= count())
        return;
    m_lines[index] = text;
    render();
}

void TMemo::setLines(const QStringList &lines)
{
    m_lines = lines;
    // Unlike render(), this leaves the cursor and the view at the start of the text.
    m_edit->setPlainText(m_lines.join(u'\n'));
}

// Redraws the text and keeps its end in view, where new output appears.
void TMemo::render()
{
    m_edit->setPlainText(m_lines.join(u'\n'));
    m_edit->moveCursor(QTextCursor::End);
    m_edit->ensureCursorVisible();
}

QWidget *TMemo::focusTarget()
{
    return m_edit;
}

// ----------------------------------------------------------------- TBitBtn

namespace {

constexpr int GlyphSize = 24;
constexpr int GlyphSpacing = 4;

// Loads a picture and makes every pixel that exactly matches the bottom-left one transparent. A
// picture that cannot be read gives a null pixmap, which the button treats as having no glyph.
QPixmap keyedGlyph(const QString &path)
{
    QImage image = ReadPicture(path);
    if (image.isNull())
        return {};
    // Gives every pixel 32 bits, which the cast of each row to QRgb below relies on.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] == transparent)
                row[x] = 0;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // Makes the picture 24 logical pixels wide whatever its real width: 48 pixels give a ratio of
    // 2.
    pixmap.setDevicePixelRatio(qreal(image.width()) / GlyphSize);
    return pixmap;
}

// Has to be a direct child of a TBitBtn, because the arrow keys cast the parent widget to a
// TControl.
class GlyphButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

    QPixmap glyph, glyph2x;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.features = QStyleOptionButton::None;
        if (isDown())
            option.state |= QStyle::State_Sunken;
        else
            option.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

        const int textWidth = fontMetrics().horizontalAdvance(text());
        // Glyph and text are centred as one block. In a button 100 wide with text 40 wide, the
        // block is 24 + 4 + 40 = 68 and starts at 16, or at 17 while pressed.
        const int contentWidth = (glyph.isNull() ? 0 : GlyphSize + GlyphSpacing) + textWidth;
        const int shift = isDown() ? 1 : 0;
        int x = (width() - contentWidth) / 2 + shift;
        if (!glyph.isNull()) {
            // A disabled button leaves the picture out but keeps its space, so the caption does
            // not jump when the state changes.
            if (isEnabled()) {
                // At a screen ratio of 1.5 the double-size picture is taken if there is one, and
                // smoothed, since its ratio of 2 does not match.
                const QPixmap &best = devicePixelRatioF() > 1.0 && !glyph2x.isNull() ? glyph2x : glyph;
                // Between the two drawn sizes the picture is resampled, not
                // thinned out pixel by pixel.
                painter.setRenderHint(QPainter::SmoothPixmapTransform,
                                      best.devicePixelRatio() != devicePixelRatioF());
                painter.drawPixmap(QRect(x, (height() - GlyphSize) / 2 + shift, GlyphSize, GlyphSize), best);
            }
            x += GlyphSize + GlyphSpacing;
        }
        const QRect textRect(x, shift, textWidth, height());
        // The active group is used even in a window without focus, so the caption keeps its colour
        // when the user switches windows.
        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        painter.setPen(palette().color(group, QPalette::ButtonText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());

        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(4, 4, -4, -4);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            click();
            return;
        // Taken before the base class, which has its own focus movement for arrow keys.
        case Qt::Key_Left:
        case Qt::Key_Up:
            moveFocusAmongSiblings(false);
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
            moveFocusAmongSiblings(true);
            return;
        default:
            QAbstractButton::keyPressEvent(event);
        }
    }

private:
    // Arrow keys walk the enabled buttons that share this button's parent.
    void moveFocusAmongSiblings(bool forward)
    {
        auto *self = static_cast<TControl *>(parentWidget());
        const TControl *bar = self->parentControl();
        if (!bar)
            return;
        std::vector<TBitBtn *> buttons;
        // The button itself is listed even when disabled or hidden, so the search below finds it
        // and n is at least 1.
        for (TControl *c : bar->controls())
            if (auto *b = dynamic_cast<TBitBtn *>(c); b && (b == self || (b->isEnabled() && b->isVisible())))
                buttons.push_back(b);
        const auto at = std::find(buttons.begin(), buttons.end(), self) - buttons.begin();
        const auto n = std::ssize(buttons);
        // Going back adds n - 1 so that the sum stays positive: from the first of three, (0 + 2) %
        // 3 gives the last. A lone button gets the focus again.
        const auto next = (at + (forward ? 1 : n - 1)) % n;
        buttons[size_t(next)]->focusTarget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
};

} // namespace

TBitBtn::TBitBtn(TControl *parent) : TControl(parent), m_button(new GlyphButton(this))
{
    setInner(m_button);
    m_button->setFocusPolicy(Qt::StrongFocus);
    setParentBackground(true);
    // Mouse, keyboard and click() all arrive through this signal. OnClick is looked up at the
    // moment of the click, so it can be set or replaced at any time.
    QObject::connect(m_button, &QAbstractButton::clicked, this, [this] {
        Dispatch([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

void TBitBtn::setCaption(const QString &caption)
{
    m_button->setText(caption);
}

QString TBitBtn::caption() const
{
    return m_button->text();
}

void TBitBtn::setGlyph(const QString &path)
{
    auto *button = static_cast<GlyphButton *>(m_button);
    button->glyph = keyedGlyph(path);
    const qsizetype dot = path.lastIndexOf(u'.');
    button->glyph2x = keyedGlyph(path.left(dot) + u"@2x"_qs + path.mid(dot));
    button->update();
}

void TBitBtn::click()
{
    m_button->click();
}

QWidget *TBitBtn::focusTarget()
{
    return m_button;
}

// ------------------------------------------------------- TPageControl

namespace {

constexpr int TabStripHeight = 22;
constexpr int PageTop = 24;
constexpr int PageBorder = 4;

// Tabs that also turn the pages with Ctrl+Tab and Ctrl+Shift+Tab.
class PageTabs : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        const bool back = event->key() == Qt::Key_Backtab
                          || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
        // Shift+Tab usually arrives as Backtab, so both forms are checked. The count test prevents
        // a remainder by zero. Going back from the first of three tabs, (0 + 2) % 3 gives the
        // last.
        if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && count() > 0) {
            setCurrentIndex((currentIndex() + (back ? count() - 1 : 1)) % count());
            return;
        }
        QTabBar::keyPressEvent(event);
    }
};

} // namespace

TTabSheet::TTabSheet(TPageControl *pages, const QString &caption) : TControl(pages), m_caption(caption)
{
    // addPage() reads the caption, which the initialiser list has already set.
    pages->addPage(this);
}

TPageControl::TPageControl(TControl *parent) : TControl(parent), m_tabs(new PageTabs(this))
{
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setFocusPolicy(Qt::StrongFocus);
    m_tabs->setGeometry(2, 0, 0, TabStripHeight);
    // Tab index and page index are the same number, so pages have to be added in the order of
    // their tabs.
    QObject::connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        for (int i = 0; i < pageCount(); ++i)
            page(i)->setVisible(i == index);
    });
}

void TPageControl::addPage(TTabSheet *sheet)
{
    // Stored before addTab(), because the first tab added becomes current and emits
    // currentChanged, whose handler walks the pages.
    m_pages.push_back(sheet);
    sheet->setVisible(pageCount() == 1);
    m_tabs->addTab(sheet->caption());
    // Sizes the page at once, through the parent's realign().
    sheet->setAlign(TAlign::Client);
}

int TPageControl::activePageIndex() const
{
    return m_tabs->currentIndex();
}

void TPageControl::setActivePageIndex(int index)
{
    m_tabs->setCurrentIndex(index);
}

QRect TPageControl::clientArea() const
{
    // A control of 300 by 200 leaves the pages 292 by 172, starting at (4, 24).
    return QRect(PageBorder, PageTop, width() - 2 * PageBorder, height() - PageTop - PageBorder);
}

QWidget *TPageControl::focusTarget()
{
    return m_tabs;
}

void TPageControl::resizeEvent(QResizeEvent *event)
{
    // The strip covers only the top of the control, so it is sized here and not as an inner
    // widget.
    m_tabs->setGeometry(2, 0, width() - 4, TabStripHeight);
    TControl::resizeEvent(event);
}

void TPageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts on the strip's last row, so tabs and frame overlap by one pixel.
    frame.rect = rect().adjusted(0, TabStripHeight - 1, 0, 0);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_tabs->sizeHint();
    // tabRect() counts from the strip; the shift by its position gives the coordinates of this
    // control, in which the frame is drawn.
    frame.selectedTabRect = m_tabs->tabRect(m_tabs->currentIndex()).translated(m_tabs->pos());
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

// ------------------------------------------------------------------- TForm

TForm::TForm() : TControl(nullptr)
{
    // CustomizeWindowHint drops the default decorations, so only the title and the close button
    // are asked for.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QWidget::setFont(TFont{}.toQFont());
    setColor(clBtnFace);
}

void TForm::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TForm::setClientSize(int width, int height)
{
    setFixedSize(width, height);
    // A hidden window gets its resize event only when shown, so the children are placed now.
    realign();
}

void TForm::setIcon(const QStringList &files)
{
    QIcon icon;
    // Each file adds one picture to the icon, usually one per size; QIcon skips a null pixmap from
    // an unreadable file.
    for (const QString &file : files)
        icon.addPixmap(QPixmap::fromImage(ReadPicture(file)));
    setWindowIcon(icon);
}

namespace {

// Goes depth first, with a control's own target ahead of those of its children. Negative tab
// orders come last and ties keep creation order: 2, -1, 0 is visited as 0, 2, -1. A copy is
// sorted, because the layout depends on the order of the real list.
void collectFocusTargets(TControl *control, QList<QWidget *> &targets)
{
    if (QWidget *target = control->focusTarget())
        targets.append(target);
    std::vector<TControl *> children = control->controls();
    std::stable_sort(children.begin(), children.end(), [](TControl *a, TControl *b) {
        auto key = [](TControl *c) { return c->tabOrder() < 0 ? INT_MAX : c->tabOrder(); };
        return key(a) < key(b);
    });
    for (TControl *child : children)
        collectFocusTargets(child, targets);
}

} // namespace

void TForm::updateTabOrder()
{
    QList<QWidget *> targets;
    collectFocusTargets(this, targets);
    // Each call puts the second widget right after the first, so the pairs have to be linked from
    // front to back.
    for (qsizetype i = 1; i < targets.size(); ++i)
        QWidget::setTabOrder(targets[i - 1], targets[i]);
}

void TForm::setActiveControl(TControl *control)
{
    if (QWidget *target = control->focusTarget())
        target->setFocus(Qt::OtherFocusReason);
}

void TForm::showEvent(QShowEvent *event)
{
    TControl::showEvent(event);
    // Only the first showing centres the window; later ones leave it where the user has moved it.
    if (m_placed)
        return;
    m_placed = true;
    const QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    // The virtual geometry spans all screens of the desktop, so the centre is that of the whole.
    const QRect desktop = where->virtualGeometry();
    // The larger of frame and window size is taken. On a desktop of 1920 by 1080, a window of 400
    // by 300 goes to (759, 389).
    const QSize outer = frameGeometry().size().expandedTo(size());
    move(desktop.center() - QPoint(outer.width() / 2, outer.height() / 2));
}
