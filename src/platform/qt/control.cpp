#include "platform/control.h"

#include "platform/accessible.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>

#include <exception>
#include <utility>

void ShowErrorMessage(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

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

// Every control of the layer is read through the interface it builds itself.
QAccessibleInterface *ControlFactory(const QString &, QObject *object)
{
    if (auto *control = dynamic_cast<TControl *>(object); control && !control->destroying())
        return control->createAccessible();
    return nullptr;
}

} // namespace

TControl::TControl(TControl *parent) : QWidget(parent), m_parent(parent)
{
    // Installed after the toolkit's own factory, so it is asked first.
    static const bool factoryInstalled = (QAccessible::installFactory(ControlFactory), true);
    Q_UNUSED(factoryInstalled);
    if (m_parent)
        m_parent->m_children.push_back(this);
}

TControl::~TControl()
{
    m_destroying = true;
    for (TControl *child : m_children)
        child->m_parent = nullptr;
    if (m_parent)
        std::erase(m_parent->m_children, this);
}

void TControl::setBounds(int left, int top, int width, int height)
{
    applyGeometry(QRect(left, top, width, height));
    setAnchors(m_anchors);
}

// Lays the children out at once, whether or not the control is shown yet:
// a hidden widget hears of its new size only when it is shown.
void TControl::applyGeometry(const QRect &r)
{
    const bool resized = r.size() != size();
    setGeometry(r);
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
    QWidget::setFont(font.toQFont());
    appearanceChanged();
    requestParentRealign();
    update();
}

void TControl::setEnabled(bool enabled)
{
    // A control that loses its enabled state while focused hands the focus to
    // the window itself, so the next Tab starts again from the first control.
    if (!enabled) {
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

void TControl::realign()
{
    if (m_realigning)
        return;
    m_realigning = true;
    QRect area = clientArea();
    auto sized = [](TControl *c) { return c->autoHeight() >= 0 ? c->autoHeight() : c->height(); };
    auto place = [&](TAlign which, auto &&layout) {
        for (TControl *c : m_children)
            if (c->m_align == which && !c->isWindow())
                c->applyGeometry(layout(c, c->m_alignMargins));
    };
    place(TAlign::Top, [&](TControl *c, QMargins m) {
        QRect r(area.left() + m.left(), area.top() + m.top(), area.width() - m.left() - m.right(), sized(c));
        area.setTop(r.bottom() + 1 + m.bottom());
        return r;
    });
    place(TAlign::Bottom, [&](TControl *c, QMargins m) {
        const int h = sized(c);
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
    place(TAlign::Client, [&](TControl *, QMargins m) { return area.marginsRemoved(m); });
    for (TControl *c : m_children)
        if (c->m_align == TAlign::None && c->m_anchored)
            c->placeAnchored(clientArea());
    m_realigning = false;
}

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
    applyGeometry(r);
}

void TControl::paintBackground(QPainter &painter)
{
    if (!m_parentBackground)
        painter.fillRect(rect(), m_color.toQColor());
}

void TControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
}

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

void TControl::setDescription(const QString &description)
{
    if (description == m_description)
        return;
    m_description = description;
    NotifyAccessible(this, QAccessible::DescriptionChanged);
}

void TControl::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent state(this, changed);
    QAccessible::updateAccessibility(&state);
    // The newly selected item is where the selection went; the list hears
    // that its selection changed (as far as the toolkit passes it on).
    NotifyAccessible(this, selected ? QAccessible::Selection : QAccessible::SelectionRemove);
    if (m_parent)
        NotifyAccessible(m_parent, QAccessible::SelectionWithin);
}

void TControl::setLabel(TControl *label)
{
    m_label = label;
    labelChanged();
    NotifyAccessible(accessibleWidget(), QAccessible::NameChanged);
}

QAccessibleInterface *TControl::createAccessible()
{
    return new ControlAccessible(this);
}

// ------------------------------------------------------ ControlAccessible

void NotifyAccessible(QWidget *widget, QAccessible::Event event)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent notice(widget, event);
    QAccessible::updateAccessibility(&notice);
}

void NotifyTextChanged(QWidget *widget, const QString &before, const QString &after)
{
    if (!QAccessible::isActive() || before == after)
        return;
    QAccessibleTextUpdateEvent notice(widget, 0, before, after);
    QAccessible::updateAccessibility(&notice);
}

bool ChangeCaption(TControl *control, QString &caption, const QString &next)
{
    if (caption == next)
        return false;
    const QString before = std::exchange(caption, next);
    control->update();
    if (!control->label())
        NotifyAccessible(control, QAccessible::NameChanged);
    NotifyTextChanged(control, before, next);
    return true;
}

ControlAccessible::ControlAccessible(TControl *control, QAccessible::Role role, const QString &name)
    : QAccessibleWidget(control, role, name)
{
}

TControl *ControlAccessible::control() const
{
    return static_cast<TControl *>(widget());
}

// The toolkit drops the interface only once the widget underneath is being
// destroyed; by then the control's own state is gone.
bool ControlAccessible::isValid() const
{
    return QAccessibleWidget::isValid() && !control()->destroying();
}

QAccessible::Role ControlAccessible::role() const
{
    if (!isValid())
        return QAccessible::Client;
    switch (control()->accessibleRole()) {
    case TAccessibleRole::Group:
        return QAccessible::Grouping;
    case TAccessibleRole::List:
        return QAccessible::List;
    case TAccessibleRole::ListItem:
        return QAccessible::ListItem;
    case TAccessibleRole::Default:
    case TAccessibleRole::Decoration:
        break;
    }
    return QAccessibleWidget::role();
}

QAccessible::State ControlAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (isValid() && control()->accessibleRole() == TAccessibleRole::ListItem) {
        state.selectable = true;
        state.selected = control()->selected();
    }
    return state;
}

QString ControlAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name:
        // A control that hands its reading to a toolkit widget inside leaves
        // the name to that widget.
        if (const TControl *label = control()->label(); label && control()->accessibleWidget() == control())
            return label->text();
        break;
    case QAccessible::Description:
        return control()->description();
    default:
        break;
    }
    return QAccessibleWidget::text(t);
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
ControlAccessible::relations(QAccessible::Relation match) const
{
    auto found = QAccessibleWidget::relations(match);
    if (!isValid())
        return found;
    if ((match & QAccessible::Label) && control()->accessibleWidget() == control()) {
        if (TControl *label = control()->label())
            found.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
    }
    return found;
}

// Decorations stay out of the tree, with everything inside them.
QList<QWidget *> ControlAccessible::children() const
{
    QList<QWidget *> shown;
    if (!isValid())
        return shown;
    for (QObject *object : widget()->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow())
            continue;
        if (auto *c = dynamic_cast<TControl *>(child); c && c->accessibleRole() == TAccessibleRole::Decoration)
            continue;
        shown.append(child);
    }
    return shown;
}

int ControlAccessible::childCount() const
{
    return int(children().size());
}

QAccessibleInterface *ControlAccessible::child(int index) const
{
    const QList<QWidget *> shown = children();
    return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
}

int ControlAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    return int(children().indexOf(qobject_cast<QWidget *>(child->object())));
}

// ------------------------------------------------------ CaptionAccessible

QAccessible::Role CaptionAccessible::role() const
{
    if (!isValid() || control()->accessibleRole() != TAccessibleRole::Default)
        return ControlAccessible::role();
    // Named by a label, the caption is the content of a read-only field,
    // which a screen reader speaks after the label's words.
    return control()->label() ? QAccessible::EditableText : QAccessible::StaticText;
}

QAccessible::State CaptionAccessible::state() const
{
    QAccessible::State state = ControlAccessible::state();
    state.readOnly = true;
    return state;
}

QString CaptionAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && isValid() && !control()->label())
        return control()->text();
    return ControlAccessible::text(t);
}

void *CaptionAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return ControlAccessible::interface_cast(type);
}

void CaptionAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
}

QString CaptionAccessible::text(int startOffset, int endOffset) const
{
    const QString caption = isValid() ? control()->text() : QString();
    startOffset = qBound(0, startOffset, int(caption.size()));
    endOffset = endOffset < 0 ? int(caption.size()) : qBound(startOffset, endOffset, int(caption.size()));
    return caption.mid(startOffset, endOffset - startOffset);
}

int CaptionAccessible::characterCount() const
{
    return isValid() ? int(control()->text().size()) : 0;
}

// Characters are not placed one by one: each stands for the whole caption.
QRect CaptionAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= characterCount())
        return {};
    return rect();
}

int CaptionAccessible::offsetAtPoint(const QPoint &point) const
{
    return rect().contains(point) && characterCount() > 0 ? 0 : -1;
}

QString CaptionAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    Q_UNUSED(offset);
    return {};
}
