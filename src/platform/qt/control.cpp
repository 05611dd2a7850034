/*
 * Joins a control to the widget that shows it, passing its state to Qt and its changes to a screen
 * reader. QtControl forwards the control's notices to the apply functions here; the values they
 * need are read back from the control, except new bounds and former text, which arrive as
 * arguments. A subclass may place a toolkit widget inside, which is then kept at the full size of
 * the outer one.
 */
#include "platform/qt/control.h"

#include "platform/qt/accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>

namespace {

// Every control of the layer is read through the interface it builds itself.
QAccessibleInterface *ControlFactory(const QString &, QObject *object)
{
    // Qt asks about toolkit widgets as well, and null sends it on to the next factory. A control
    // being destroyed is refused, since an interface made now would read from it.
    if (auto *widget = dynamic_cast<QtControlWidget *>(object); widget && !widget->control().destroying())
        return widget->createAccessible();
    return nullptr;
}

QWidget *ParentWidget(const TControl &control)
{
    return control.parent() ? QtWidget(control.parent()) : nullptr;
}

} // namespace

QtControlWidget::QtControlWidget(TControl &control, Qt::WindowFlags flags)
    : QWidget(ParentWidget(control), flags), QtControlFace(control, this)
{
    // Installed after the toolkit's own factory, so it is asked first.
    static const bool factoryInstalled = (QAccessible::installFactory(ControlFactory), true);
    // The static is initialised with the first control built, so the factory is installed once
    // however many follow.
    Q_UNUSED(factoryInstalled);
    QWidget::setFont(ToQFont(control.controlFont()));
}

QtControlWidget::~QtControlWidget() = default;

QAccessibleInterface *QtControlWidget::createAccessible()
{
    return new ControlAccessible(this);
}

void QtControlWidget::setInner(QWidget *inner)
{
    m_inner = inner;
    m_inner->setGeometry(rect());
}

void QtControlWidget::applyBounds(const TRect &bounds)
{
    setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    // Qt holds back the resize event of a hidden widget until it is shown, so the inner widget is
    // sized here as well.
    if (m_inner)
        m_inner->setGeometry(rect());
}

void QtControlWidget::resizeEvent(QResizeEvent *)
{
    if (m_inner)
        m_inner->setGeometry(rect());
}

void QtControlWidget::applyEnabled()
{
    setEnabled(control().enabled());
}

void QtControlWidget::applyAppearance()
{
    QWidget::setFont(ToQFont(control().controlFont()));
    update();
}

void QtControlWidget::applyText(const String &before)
{
    update();
    // A control with a label takes its name from there, so its own text changing leaves the name
    // as it was.
    if (!control().label())
        NotifyAccessible(this, QAccessible::NameChanged);
    NotifyTextChanged(this, ToQString(before), ToQString(control().text()));
}

void QtControlWidget::applyDescription()
{
    NotifyAccessible(this, QAccessible::DescriptionChanged);
}

void QtControlWidget::applySelected()
{
    if (!QAccessible::isActive())
        return;
    // The bit says which state changed, not its new value, so it is set for deselection too.
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent state(this, changed);
    QAccessible::updateAccessibility(&state);
    // The newly selected item is where the selection went; the list hears
    // that its selection changed (as far as the toolkit passes it on).
    NotifyAccessible(this, control().selected() ? QAccessible::Selection : QAccessible::SelectionRemove);
    if (QWidget *list = ParentWidget(control()))
        NotifyAccessible(list, QAccessible::SelectionWithin);
}

void QtControlWidget::applyLabel()
{
    NotifyAccessible(accessibleWidget(), QAccessible::NameChanged);
}

// A decoration is left out of its parent's children, with all inside it.
void QtControlWidget::applyRole()
{
    if (QWidget *parent = ParentWidget(control()))
        NotifyAccessible(parent, QAccessible::ObjectReorder);
}

void QtControlWidget::applyAccessibleName()
{
    NotifyAccessible(this, QAccessible::NameChanged);
}

bool QtControlWidget::focusInside() const
{
    QWidget *focused = QApplication::focusWidget();
    // An inner toolkit widget may hold the focus on the control's behalf, so descendants count.
    return focused && (focused == this || isAncestorOf(focused));
}

void QtControlWidget::giveFocus(Qt::FocusReason reason)
{
    if (QWidget *target = focusTarget())
        target->setFocus(reason);
}

void QtControlWidget::paintBackground(QPainter &painter)
{
    // Otherwise nothing is filled, and what the parent painted stays visible behind the control.
    if (!control().parentBackground())
        painter.fillRect(rect(), ToQColor(control().color()));
}

void QtControlWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
}

