#pragma once

#include "platform/color.h"
#include "platform/component.h"
#include "platform/font.h"
#include "platform/types.h"

#include <memory>
#include <vector>

class TNativeControl;

enum class TAlign { None, Top, Bottom, Left, Right, Client };

enum class TAnchor : unsigned { Left = 1, Top = 2, Right = 4, Bottom = 8 };

// The edges of its parent that a control keeps its distance to.
class TAnchors {
public:
    constexpr TAnchors() = default;
    constexpr TAnchors(TAnchor anchor) : m_bits(unsigned(anchor)) {}

    constexpr bool has(TAnchor anchor) const { return m_bits & unsigned(anchor); }
    friend constexpr TAnchors operator|(TAnchors a, TAnchors b) { return TAnchors(a.m_bits | b.m_bits); }
    friend constexpr bool operator==(TAnchors, TAnchors) = default;

private:
    constexpr explicit TAnchors(unsigned bits) : m_bits(bits) {}
    unsigned m_bits = 0;
};

constexpr TAnchors operator|(TAnchor a, TAnchor b)
{
    return TAnchors(a) | TAnchors(b);
}

// Horizontal placement of a line of text.
enum class TAlignment { Left, Center, Right };

// What a screen reader takes a control for, where its kind alone does not say.
enum class TAccessibleRole {
    Default,
    Group,      // a region named by its label
    List,       // its child controls are the items of one list
    ListItem,
    Decoration, // left out, with everything inside it
    ToolBar,    // its buttons are one set of commands, walked by the arrow keys
};

struct TMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A control placed by docking or by bounds inside its parent control, which
// owns it. Docked children are laid out top and bottom first, then left and
// right, then the one that fills what is left.
class TControl : public TComponent {
public:
    explicit TControl(TControl *parent);
    ~TControl() override;

    TControl *parent() const { return m_parent; }
    const std::vector<TControl *> &controls() const { return m_children; }
    // The control at the top of the parent chain: the window, once there is one.
    TControl *topControl();

    // Bounds in the parent's coordinates.
    void setBounds(int left, int top, int width, int height);
    const TRect &bounds() const { return m_bounds; }
    int left() const { return m_bounds.left; }
    int top() const { return m_bounds.top; }
    int width() const { return m_bounds.width; }
    int height() const { return m_bounds.height; }
    void setAlign(TAlign align);
    TAlign align() const { return m_align; }
    void setAlignMargins(int left, int top, int right, int bottom);
    void setAnchors(TAnchors anchors);
    // The part of the control that docked children share, in its own coordinates.
    virtual TRect clientArea() const { return {0, 0, width(), height()}; }

    void setColor(TColor color);
    TColor color() const { return m_color; }
    // A control that takes its parent's background paints none of its own.
    void setParentBackground(bool on);
    bool parentBackground() const { return m_parentBackground; }
    void setControlFont(const TFont &font);
    const TFont &controlFont() const { return m_font; }

    // A control that loses its enabled state while it has the focus hands the
    // focus to the window itself, so the next Tab starts again from the first.
    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }
    void setVisible(bool visible);
    bool visible() const { return m_visible; }
    // Enabled and visible, and so are all its parents.
    bool reachable() const;

    // Position among the parent's children when the keyboard moves on; -1: last.
    void setTabOrder(int order) { m_tabOrder = order; }
    int tabOrder() const { return m_tabOrder; }
    // Whether the keyboard focus can rest on this control.
    virtual bool takesFocus() const { return false; }
    bool focused() const;
    void setFocus();

    // What a screen reader hears of the control besides what it shows. The
    // program supplies the words; the control only carries them.
    void setAccessibleRole(TAccessibleRole role);
    TAccessibleRole accessibleRole() const { return m_accessibleRole; }
    // A name for a control that shows none of its own, as a list or a
    // toolbar.
    void setAccessibleName(const String &name);
    const String &accessibleName() const { return m_accessibleName; }
    // Says in words what the control's colours say.
    void setDescription(const String &description);
    const String &description() const { return m_description; }
    // The item that a list has marked.
    void setSelected(bool selected);
    bool selected() const { return m_selected; }
    // The label that names this control, if any (see TLabel::setFocusControl).
    TControl *label() const { return m_label; }
    // The text the control shows, as a screen reader reads it.
    virtual String text() const { return {}; }
    // Has a listening screen reader say `text` now, wherever the focus is:
    // handed up the parents to the window, which says it.
    virtual void announce(const String &text);

    // The toolkit's half of the control.
    TNativeControl *native() const { return m_native.get(); }
    // True from the moment the control starts to go.
    bool destroying() const { return m_destroying; }

    // Lays the docked and anchored children out again.
    void realign();
    // A label docked to the top or bottom is as high as its text; -1: as set.
    virtual int autoHeight() const { return -1; }

protected:
    // Each kind of control hands over its toolkit half when it is made.
    void attach(std::unique_ptr<TNativeControl> native);
    void appearanceChanged();
    void requestParentRealign();
    // A control inside gives up the focus on being disabled: the top control
    // decides where it goes. One that is no window has nowhere to keep it.
    virtual void reclaimFocus() {}
    // This control, a label, names `control` for a screen reader, or
    // nothing. A label names one control and a control has one label: a
    // link made here undoes the ones it replaces, and either end that goes
    // unlinks it. The control is told, also when it was named so already.
    void nameControl(TControl *control);
    TControl *namedControl() const { return m_named; }

private:
    void labelChanged();
    void applyBounds(const TRect &r);
    void placeAnchored(const TRect &area);

    TControl *m_parent;
    std::unique_ptr<TNativeControl> m_native;
    std::vector<TControl *> m_children;
    TRect m_bounds;
    TAlign m_align = TAlign::None;
    TMargins m_alignMargins;
    TAnchors m_anchors = TAnchor::Left | TAnchor::Top;
    TMargins m_anchorGaps; // distances to the parent's edges when anchored
    bool m_anchored = false;
    TColor m_color = clBtnFace;
    bool m_parentBackground = false;
    TFont m_font;
    bool m_enabled = true;
    bool m_visible = true;
    int m_tabOrder = -1;
    bool m_realigning = false;
    TAccessibleRole m_accessibleRole = TAccessibleRole::Default;
    String m_accessibleName;
    String m_description;
    bool m_selected = false;
    TControl *m_label = nullptr; // the label that names this control
    TControl *m_named = nullptr; // the control this label names
    bool m_destroying = false;
};
