#pragma once

// The base of every control of the layer's Win32 half: a control's window,
// what each kind does the same way with the control's settings, the
// painting without flicker, and the controls drawn on a host's surface.

#include "platform/control.h"
#include "platform/native.h"
#include "platform/win32/window.h"

#include <windows.h>

#include <vector>

namespace win32 {

class DrawnControl;

// Whether the desktop draws with visual styles: then controls that take
// their parent's background show it, and buttons and tabs are themed.
bool VisualStyles();

// Whether the window has anything outside its client area: a border, a
// caption, an edge or scroll bars.
bool HasFrame(HWND window);

// The window of one control: what each kind does the same way with the
// control's settings, and painting into a buffer.
class ControlWindow : public Window {
public:
    explicit ControlWindow(TControl &control) : m_control(control) {}

    TControl &control() const { return m_control; }
    // The window of the control's parent, if it has one.
    ControlWindow *parentWindow() const;
    HWND parentHandle() const;

    // What shows through a child that takes its parent's background: this
    // window's background over `area`, in this window's coordinates.
    virtual void paintBackground(HDC dc, const RECT &area);
    bool dialogKey(const MSG &message) override;

    // The drawn controls this window hosts, in the order they paint.
    void addPart(DrawnControl *part) { m_parts.push_back(part); }
    void removePart(DrawnControl *part);
    const std::vector<DrawnControl *> &parts() const { return m_parts; }
    void invalidate(const RECT &area) const;

    // The role a screen reader reads this kind of control as, where its
    // control asks for none (ROLE_SYSTEM_*); 0: as the system reads it.
    virtual long accessibleRole() const { return 0; }

    // What a top-level window does for the windows inside it: the focus it
    // keeps while another window is active, and Tab and Shift+Tab through
    // its controls. A form does; elsewhere the system's focus stands.
    virtual HWND keptFocus() const { return GetFocus(); }
    virtual void keepFocus(HWND target) { SetFocus(target); }
    virtual bool tabKey(const MSG &) { return false; }

    // Until its form is first shown, a window's moves are only noted: the
    // layout settles in many steps, and each move under Wine is a round trip
    // to its server and a WM_SIZE. The form then puts every window where it
    // ended, once (applyPlaces).
    virtual bool holdsPlaces() const { return false; }
    void applyPlaces();

protected:
    // Puts the window at `bounds` of its parent; nothing when it is there.
    void place(const TRect &bounds);
    // Where a window of this control is made: where its bounds put it now;
    // with `fillParent`, while they are empty, all of its parent's client area.
    RECT startPlace(bool fillParent = false);
    // The client area the window has or, while its move waits, will have
    // (a window with no frame of its own).
    RECT placedClient() const;
    void applyEnabled();
    void applyVisible();
    // The window's text is the control's text, as a screen reader reads it.
    void applyText();
    void redraw() const;
    bool holdsFocus() const;
    void focusHere();
    // Accessible name, role, state and description of the window
    // (accessible.cpp).
    void describe();
    void notifyAccessible(DWORD event) const;

    // The background this control paints of its own.
    virtual bool takesParentBackground() const;
    virtual COLORREF backgroundColor() const;
    void paintParentBackground(HDC dc, const RECT &area);
    void fillBackground(HDC dc, const RECT &area);

    // The layer's own classes paint everything in `paint`: WM_PAINT into a
    // buffer, then onto the screen in one go; WM_PRINTCLIENT straight in.
    virtual void paint(HDC dc, const RECT &client);
    LRESULT onPaint();
    LRESULT onPrintClient(HDC dc);

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paintParts(HDC dc, const RECT &dirty);
    // The window's accessible object, with its drawn controls (hostobject.cpp).
    LRESULT onGetObject(WPARAM wParam, LPARAM lParam);

    RECT placeFor(const TRect &bounds) const;
    bool placesHeld() const;
    void moveTo(const RECT &r, UINT flags);

    TControl &m_control;
    std::vector<DrawnControl *> m_parts;
    RECT m_place{}; // where the window goes
    RECT m_at{};    // where it stands: elsewhere while its form holds it
};

// The hooks every control answers the same way, for each kind's interface.
template <class Interface>
class NativeControl : public Interface, public ControlWindow {
public:
    explicit NativeControl(TControl &control) : ControlWindow(control) {}

    void boundsChanged(const TRect &bounds) override { place(bounds); }
    void enabledChanged() override { applyEnabled(); }
    void visibleChanged() override { applyVisible(); }
    void appearanceChanged() override { redraw(); }
    void textChanged(const String &) override { applyText(); }
    void descriptionChanged() override
    {
        describe();
        notifyAccessible(EVENT_OBJECT_DESCRIPTIONCHANGE);
    }
    void selectedChanged() override
    {
        describe();
        notifyAccessible(control().selected() ? EVENT_OBJECT_SELECTION : EVENT_OBJECT_SELECTIONREMOVE);
        notifyAccessible(EVENT_OBJECT_STATECHANGE);
    }
    void labelChanged() override
    {
        describe();
        notifyAccessible(EVENT_OBJECT_NAMECHANGE);
    }
    void roleChanged() override { describe(); }
    void accessibleNameChanged() override
    {
        describe();
        notifyAccessible(EVENT_OBJECT_NAMECHANGE);
    }
    bool focusWithin() const override { return holdsFocus(); }
    void takeFocus() override { focusHere(); }
};

// The window of `control`'s native half, if it has one.
ControlWindow *WindowOf(const TControl *control);
// The control window of a handle, if it is one of the layer's.
ControlWindow *WindowOf(HWND window);

// A control with no window of its own, drawn on its host's surface: the
// host is its parent's window. It has no input and takes no focus; a window
// for it would only cost the window system its upkeep. It paints in the
// host's paint, after the host and in the order the drawn controls were
// made, and a screen reader reads it as a part of the host.
class DrawnControl {
public:
    explicit DrawnControl(TControl &control);
    virtual ~DrawnControl();
    DrawnControl(const DrawnControl &) = delete;
    DrawnControl &operator=(const DrawnControl &) = delete;

    TControl &control() const { return m_control; }
    ControlWindow *host() const { return m_host; }
    // Its number among the host's parts, for a screen reader; never reused.
    long partId() const { return m_partId; }
    // Where it stands in the host's client area.
    RECT area() const;
    // Where it may paint: its area, and what its text reaches past it.
    virtual RECT inkArea() const { return area(); }
    // Paints itself into `dc`, in the host's coordinates.
    virtual void paint(HDC dc) = 0;
    // The role a screen reader reads this kind of control as, where its
    // control asks for none (ROLE_SYSTEM_*); 0: as the system reads it.
    virtual long accessibleRole() const { return 0; }

protected:
    // Has the host repaint where this control is, and where it was.
    void invalidate();
    // Tells a screen reader that this part changed.
    void notifyAccessible(DWORD event) const;

private:
    TControl &m_control;
    ControlWindow *m_host = nullptr;
    long m_partId = 0;
    RECT m_painted{}; // the ink area the last invalidation covered
};

} // namespace win32
