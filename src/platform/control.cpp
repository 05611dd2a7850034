/*
 * Keeps a tree of controls in step with their toolkit halves and lays out the docked and anchored
 * children. Setters store the new state and then tell the toolkit half, if one is attached. Layout
 * runs downwards: a new size in applyBounds calls realign, which places the children through
 * applyBounds in turn, while a change of docking, margins or font starts it from the parent. Label
 * links are kept in pairs, m_named on the label and m_label on the control it names, and both ends
 * must change together.
 */
#include "platform/control.h"

#include "platform/native.h"

#include <algorithm>

TControl::TControl(TControl *parent) : TComponent(parent), m_parent(parent)
{
    if (m_parent)
        m_parent->m_children.push_back(this);
}

// The children go first, then the toolkit half, which they stood in. Its
// link to a label, or to the control it names, goes before any of them, so
// that nothing reads a label or a control half gone.
TControl::~TControl()
{
    m_destroying = true;
    if (m_label)
        m_label->m_named = nullptr;
    if (m_named)
        m_named->m_label = nullptr;
    // Not left to the base destructor: each child erases itself from m_children, which no longer
    // exists by the time that one runs.
    destroyComponents();
    m_native.reset();
    if (m_parent)
        std::erase(m_parent->m_children, this);
}

void TControl::attach(std::unique_ptr<TNativeControl> native)
{
    m_native = std::move(native);
    // Bounds set before there was a toolkit half reach it here.
    m_native->boundsChanged(m_bounds);
}

TControl *TControl::topControl()
{
    TControl *top = this;
    while (top->m_parent)
        top = top->m_parent;
    return top;
}

void TControl::setBounds(int left, int top, int width, int height)
{
    applyBounds({left, top, width, height});
    // Measures the anchor gaps anew from the bounds just set. Layout calls applyBounds directly
    // and so leaves the gaps alone.
    setAnchors(m_anchors);
}

// Lays the children out at once, whether or not the control is shown yet.
void TControl::applyBounds(const TRect &r)
{
    // A font or colour change realigns the siblings, which mostly stay put.
    if (r == m_bounds)
        return;
    // A mere move needs no new layout, as the children's bounds are relative to this control.
    const bool resized = r.width != m_bounds.width || r.height != m_bounds.height;
    m_bounds = r;
    if (m_native)
        m_native->boundsChanged(r);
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
    m_alignMargins = {left, top, right, bottom};
    requestParentRealign();
}

void TControl::setAnchors(TAnchors anchors)
{
    m_anchors = anchors;
    // Left and top alone need no work when the parent's size changes, because bounds already count
    // from its top left.
    m_anchored = m_parent && anchors != (TAnchor::Left | TAnchor::Top);
    if (m_anchored) {
        // The gaps hold for the parent's size at this moment, so it should have its intended size
        // by now. In a client area 200 wide, a child at 150 and 40 wide gets a right gap of 10.
        const TRect area = m_parent->clientArea();
        m_anchorGaps = {m_bounds.left - area.left, m_bounds.top - area.top, area.right() - m_bounds.right(),
                        area.bottom() - m_bounds.bottom()};
    }
}

void TControl::setColor(TColor color)
{
    m_color = color;
    appearanceChanged();
}

void TControl::setParentBackground(bool on)
{
    m_parentBackground = on;
    appearanceChanged();
}

void TControl::setControlFont(const TFont &font)
{
    m_font = font;
    appearanceChanged();
    // A new font may change what autoHeight returns, and it is the parent's layout that applies
    // that height.
    requestParentRealign();
}

void TControl::appearanceChanged()
{
    if (m_native)
        m_native->appearanceChanged();
}

void TControl::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Done before the state changes and the toolkit half hears of it, while the focus can still be
    // found inside.
    if (!enabled && m_native && m_native->focusWithin())
        topControl()->reclaimFocus();
    m_enabled = enabled;
    if (m_native)
        m_native->enabledChanged();
}

void TControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    // Layout does not look at this flag, so a hidden docked child keeps its strip.
    m_visible = visible;
    if (m_native)
        m_native->visibleChanged();
}

bool TControl::reachable() const
{
    for (const TControl *c = this; c; c = c->m_parent) {
        if (!c->m_enabled || !c->m_visible)
            return false;
    }
    return true;
}

bool TControl::focused() const
{
    return m_native && m_native->focusWithin();
}

void TControl::setFocus()
{
    if (m_native)
        m_native->takeFocus();
}

void TControl::requestParentRealign()
{
    if (m_parent)
        m_parent->realign();
}

void TControl::realign()
{
    // A call that arrives while the children are being placed is dropped, so layout cannot recurse
    // into the same control.
    if (m_realigning)
        return;
    m_realigning = true;
    TRect area = clientArea();
    auto sized = [](const TControl *c) { return c->autoHeight() >= 0 ? c->autoHeight() : c->height(); };
    // Children are taken in the order they were made, so of two docked to one edge the earlier
    // lies nearer to it. Each placement shrinks `area` for those that follow.
    auto place = [&](TAlign which, auto &&layout) {
        for (TControl *c : m_children)
            if (c->m_align == which)
                c->applyBounds(layout(c, c->m_alignMargins));
    };
    place(TAlign::Top, [&](TControl *c, TMargins m) {
        const TRect r{area.left + m.left, area.top + m.top, area.width - m.left - m.right, sized(c)};
        // In an area 200 high from 0, a child 20 high with margins of 5 lies at 5 and takes 30,
        // which leaves 170 from 30 on.
        const int taken = r.bottom() + m.bottom - area.top;
        area.top += taken;
        area.height -= taken;
        return r;
    });
    place(TAlign::Bottom, [&](TControl *c, TMargins m) {
        const int h = sized(c);
        const TRect r{area.left + m.left, area.bottom() - m.bottom - h, area.width - m.left - m.right, h};
        area.height = r.top - m.top - area.top;
        return r;
    });
    place(TAlign::Left, [&](TControl *c, TMargins m) {
        const TRect r{area.left + m.left, area.top + m.top, c->width(), area.height - m.top - m.bottom};
        const int taken = r.right() + m.right - area.left;
        area.left += taken;
        area.width -= taken;
        return r;
    });
    place(TAlign::Right, [&](TControl *c, TMargins m) {
        const TRect r{area.right() - m.right - c->width(), area.top + m.top, c->width(), area.height - m.top - m.bottom};
        area.width = r.left - m.left - area.left;
        return r;
    });
    // The area is not reduced here, so several children docked this way lie on top of each other.
    place(TAlign::Client, [&](TControl *, TMargins m) {
        return TRect{area.left + m.left, area.top + m.top, area.width - m.left - m.right,
                     area.height - m.top - m.bottom};
    });
    // Anchored children are placed against the whole client area, not what docking left of it,
    // because setAnchors measured their gaps that way.
    for (TControl *c : m_children)
        if (c->m_align == TAlign::None && c->m_anchored)
            c->placeAnchored(clientArea());
    m_realigning = false;
}

void TControl::placeAnchored(const TRect &area)
{
    TRect r = m_bounds;
    // Anchored at both sides a control stretches, at the right alone it moves. With a right gap of
    // 10 and a parent grown from 200 to 260, the right edge goes to 250: a child 40 wide at 150
    // moves to 210, or becomes 100 wide if Left is set too.
    if (m_anchors.has(TAnchor::Right)) {
        const int right = area.right() - m_anchorGaps.right;
        if (m_anchors.has(TAnchor::Left))
            r.width = right - r.left;
        else
            r.left = right - r.width;
    }
    if (m_anchors.has(TAnchor::Bottom)) {
        const int bottom = area.bottom() - m_anchorGaps.bottom;
        if (m_anchors.has(TAnchor::Top))
            r.height = bottom - r.top;
        else
            r.top = bottom - r.height;
    }
    applyBounds(r);
}

void TControl::announce(const String &text)
{
    if (m_parent)
        m_parent->announce(text);
}

void TControl::setAccessibleRole(TAccessibleRole role)
{
    if (role == m_accessibleRole)
        return;
    m_accessibleRole = role;
    if (m_native)
        m_native->roleChanged();
}

void TControl::setAccessibleName(const String &name)
{
    if (name == m_accessibleName)
        return;
    m_accessibleName = name;
    if (m_native)
        m_native->accessibleNameChanged();
}

void TControl::setDescription(const String &description)
{
    if (description == m_description)
        return;
    m_description = description;
    if (m_native)
        m_native->descriptionChanged();
}

void TControl::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (m_native)
        m_native->selectedChanged();
}

void TControl::nameControl(TControl *control)
{
    if (m_named && m_named != control) {
        m_named->m_label = nullptr;
        m_named->labelChanged();
    }
    m_named = control;
    if (!control)
        return;
    // The label that named this control before lets go of it. Its m_named would otherwise still
    // point here, and its destructor would clear a link that is no longer its own.
    if (control->m_label && control->m_label != this)
        control->m_label->m_named = nullptr;
    control->m_label = this;
    control->labelChanged();
}

void TControl::labelChanged()
{
    if (m_native)
        m_native->labelChanged();
}
