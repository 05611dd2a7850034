/*
 * Answers a screen reader's questions about a widget from the control drawn in it, and sends
 * notices when something changes. Answers that read the control's state check isValid() first and
 * otherwise fall back to a default or to the base class. CaptionAccessible builds on
 * ControlAccessible and also offers the control's text through the text interface.
 */
#include "platform/qt/accessible.h"

#include "platform/qt/widget.h"

#include <QWidget>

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
    // The change is sent as one replacement at offset 0: all of the old text out, all of the new
    // text in.
    QAccessibleTextUpdateEvent notice(widget, 0, before, after);
    QAccessible::updateAccessibility(&notice);
}

// The control outlives its widget, which it destroys itself.
ControlAccessible::ControlAccessible(QWidget *widget, QAccessible::Role role, const QString &name)
    : QAccessibleWidget(widget, role, name), m_control(QtControlOf(widget))
{
    Q_ASSERT(m_control);
}

bool ControlAccessible::readsOwnWidget() const
{
    return QtAccessibleWidget(m_control) == widget();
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
    case TAccessibleRole::ToolBar:
        return QAccessible::ToolBar;
    case TAccessibleRole::Default:
    // Both keep the role given at construction. A decoration is left out by its parent's
    // children(), so it needs no role of its own.
    case TAccessibleRole::Decoration:
        break;
    }
    return QAccessibleWidget::role();
}

QAccessible::State ControlAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Only list items report a selection; for other roles selected() is not consulted.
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
        // A name the program gave comes first, then the label's words, then whatever the base
        // class finds.
        if (!control()->accessibleName().empty())
            return ToQString(control()->accessibleName());
        // A control that hands its reading to a toolkit widget inside leaves
        // the name to that widget.
        if (const TControl *label = control()->label(); label && readsOwnWidget())
            return ToQString(label->text());
        break;
    case QAccessible::Description:
        // Returned even when empty, so the base class is not asked for a description.
        return ToQString(control()->description());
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
    // `match` is a set of flags, so the label is looked up only when the caller wants that
    // relation.
    if ((match & QAccessible::Label) && readsOwnWidget()) {
        if (TControl *label = control()->label())
            found.append({QAccessible::queryAccessibleInterface(QtWidget(label)), QAccessible::Label});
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
        // Child objects that are not widgets are skipped, and so are windows that merely have this
        // widget as their parent.
        if (!child || child->isWindow())
            continue;
        // A widget with no control behind it is kept; only a control marked as a decoration is
        // dropped.
        if (const TControl *c = QtControlOf(child); c && c->accessibleRole() == TAccessibleRole::Decoration)
            continue;
        shown.append(child);
    }
    return shown;
}

int ControlAccessible::childCount() const
{
    // Counted from the same filtered list that child() and indexOfChild() use, so that indexes
    // agree. With children A, a decoration and B, the count is 2 and B has index 1.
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
    // An object that is not a widget casts to null, which the list never holds, so the result is
    // -1, as it is for a decoration.
    return int(children().indexOf(qobject_cast<QWidget *>(child->object())));
}

// ------------------------------------------------------ CaptionAccessible

QAccessible::Role CaptionAccessible::role() const
{
    // A role the program set takes precedence over both caption roles.
    if (!isValid() || control()->accessibleRole() != TAccessibleRole::Default)
        return ControlAccessible::role();
    // Named by a label, the caption is the content of a read-only field,
    // which a screen reader speaks after the label's words.
    return control()->label() ? QAccessible::EditableText : QAccessible::StaticText;
}

QAccessible::State CaptionAccessible::state() const
{
    QAccessible::State state = ControlAccessible::state();
    // Set for both roles, as the caption cannot be edited even when it is presented as a text
    // field.
    state.readOnly = true;
    return state;
}

QString CaptionAccessible::text(QAccessible::Text t) const
{
    // With a label, the base class chooses the name and the caption is read as the field's
    // content.
    if (t == QAccessible::Name && isValid() && !control()->label())
        return ToQString(control()->text());
    return ControlAccessible::text(t);
}

void *CaptionAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast must be made here: the text interface is the second base class, so its address
    // differs from `this`, and a void pointer cannot be adjusted later.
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
    const QString caption = isValid() ? ToQString(control()->text()) : QString();
    startOffset = qBound(0, startOffset, int(caption.size()));
    // A negative end means the end of the caption, and the end is never before the start. For
    // "Ready", (1, 3) gives "ea", (3, -1) gives "dy" and (4, 2) gives an empty string.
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
    // A point anywhere on the caption maps to the first character; outside it, or with no text,
    // there is none.
    return rect().contains(point) && characterCount() > 0 ? 0 : -1;
}

QString CaptionAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    // The whole caption is one run without attributes, whichever offset was asked for.
    Q_UNUSED(offset);
    return {};
}
