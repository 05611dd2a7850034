#pragma once

// The base of every window of the layer's Win32 half: the window classes,
// the one window procedure that hands each message to its window's object,
// notifications handed back to the child that sent them, the painting
// without flicker, and what each control's window does the same way with
// the control's settings.

#include "platform/control.h"
#include "platform/native.h"
#include "platform/win32/handles.h"

#include <windows.h>

#include <string>
#include <vector>

namespace win32 {

// The layer's text and the system's wide strings are both UTF-16.
inline const wchar_t *Wide(const String &text)
{
    return reinterpret_cast<const wchar_t *>(text.c_str());
}
inline String FromWide(const wchar_t *text, size_t length)
{
    return String(reinterpret_cast<const char16_t *>(text), length);
}
inline String FromWide(const std::wstring &text)
{
    return FromWide(text.data(), text.size());
}
String WindowText(HWND window);

// "CreateWindowExW: <the system's text for the error>".
std::string ErrorText(const char *call, DWORD error);
// Throws the text of GetLastError for `call`.
[[noreturn]] void ThrowLastError(const char *call);

HINSTANCE Instance();

// The factor the whole window is enlarged by (--scale); 1 unless asked.
// The layout keeps its own pixels; the windows, fonts and pictures on the
// screen are this much larger.
double ScaleFactor();
void SetScaleFactor(double factor);
// A length of the layout in pixels on the screen.
int Scaled(int length);

// The layer's own window classes.
inline constexpr wchar_t FormClass[] = L"IfLessonForm";
inline constexpr wchar_t PanelClass[] = L"IfLessonPanel";
inline constexpr wchar_t LabelClass[] = L"IfLessonLabel";
inline constexpr wchar_t PageClass[] = L"IfLessonPage";
inline constexpr wchar_t TimerClass[] = L"IfLessonTimer";

// Custom messages of the layer's windows.
inline constexpr UINT WM_ANNOUNCE = WM_APP + 1;   // the form says what was announced
inline constexpr UINT WM_PROMPTSHOWN = WM_APP + 2; // the prompt is up: its watcher may look
inline constexpr UINT WM_SYNCTEXT = WM_APP + 3;    // a memo's EDIT takes the lines changed since

// A window whose messages an object handles: one of the layer's own classes,
// or a system control whose messages it sees first.
class Window {
public:
    Window() = default;
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;
    virtual ~Window();

    HWND handle() const { return m_window.get(); }
    // The object of one of the layer's windows; null for any other.
    static Window *fromHandle(HWND window);

    // What shows through a child that takes its parent's background: this
    // window's background over `area`, in this window's coordinates.
    virtual void paintBackground(HDC dc, const RECT &area);
    // A key the message loop offers before the focused window gets it, as a
    // dialog's keys are; true when it was used.
    virtual bool dialogKey(const MSG &message);

protected:
    void create(const wchar_t *windowClass, DWORD style, DWORD exStyle, HWND parent, const String &text = {});
    // A system control (EDIT, BUTTON, the tab control) made for this object.
    void createSystem(const wchar_t *windowClass, DWORD style, DWORD exStyle, HWND parent, const String &text = {});
    void destroyWindow();
    // Lets go of the window without destroying it: its messages no longer
    // reach this object, which may make another.
    HWND releaseWindow();
    bool systemControl() const { return m_system; }

    // One switch on the message, each case a small named handler; what it
    // leaves goes to defaultHandling.
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam);
    // A notification this window sent its parent, handed back: WM_COMMAND,
    // WM_NOTIFY, WM_DRAWITEM or WM_CTLCOLOR*. True when handled.
    virtual bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK systemProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT receive(UINT message, WPARAM wParam, LPARAM lParam);
    void attachHandle(HWND window);
    void detachHandle();

    UniqueWindow m_window;
    HWND m_raw = nullptr; // also while the window is being destroyed
    bool m_system = false;
    WNDPROC m_systemProc = nullptr; // a system control's own procedure
};

// A memory DC to paint into before the screen is touched, so nothing
// flickers. Its bitmap is kept from one paint to the next and grows to the
// largest asked for: making one for each paint costs more than most paints.
// A paint inside another gets a bitmap of its own. The DC's settings are
// restored when it is let go; its pixels are whatever was there before.
class PaintBuffer {
public:
    PaintBuffer(HDC screen, int width, int height);
    ~PaintBuffer();
    PaintBuffer(const PaintBuffer &) = delete;
    PaintBuffer &operator=(const PaintBuffer &) = delete;

    // Null when no buffer could be made: paint straight onto the screen.
    HDC dc() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    int m_saved = 0;
    bool m_shared = false;
    UniqueDc m_ownDc;
    UniqueBitmap m_ownBitmap;
    HGDIOBJ m_before = nullptr;
};

class DrawnControl;

// Whether the desktop draws with visual styles: then controls that take
// their parent's background show it, and buttons and tabs are themed.
bool VisualStyles();

// The window of one control: what each kind does the same way with the
// control's settings, and painting into a buffer.
class ControlWindow : public Window {
public:
    explicit ControlWindow(TControl &control) : m_control(control) {}

    TControl &control() const { return m_control; }
    // The window of the control's parent, if it has one.
    Window *parentWindow() const;
    HWND parentHandle() const;

    void paintBackground(HDC dc, const RECT &area) override;
    bool dialogKey(const MSG &message) override;

    // The drawn controls this window hosts, in the order they paint.
    void addPart(DrawnControl *part) { m_parts.push_back(part); }
    void removePart(DrawnControl *part);
    const std::vector<DrawnControl *> &parts() const { return m_parts; }
    void invalidate(const RECT &area) const;

protected:
    // Puts the window at `bounds` of its parent.
    void place(const TRect &bounds);
    void applyEnabled();
    void applyVisible();
    // The window's text is the control's text, as a screen reader reads it.
    void applyText();
    void redraw() const;
    bool holdsFocus() const;
    void focusHere();
    // Accessible name, role, state and description of the window.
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
    LRESULT onGetObject(WPARAM wParam, LPARAM lParam);

    TControl &m_control;
    std::vector<DrawnControl *> m_parts;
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

// The message loop hands each message here first; true when it was used
// (the keyboard of the layer's windows and of dialogs).
bool PreTranslate(MSG &message);

// The focus inside a top-level window, kept while another window is active
// (form.cpp).
HWND FocusedIn(HWND topLevel);
void FocusInside(HWND topLevel, HWND target);
// The window a dialog or message box belongs to: the active one, else the
// layer's first window that is shown (form.cpp).
HWND OwnerWindow();
// Tab and Shift+Tab in a form: the next control of its tab order.
bool FormTabKey(HWND topLevel, const MSG &message);
// Shows the keyboard cues (focus rectangles) of a window, as the keyboard is used.
void ShowKeyboardCues(HWND window);

// The EDITs of the memos in `topLevel` made, before it is first shown; a
// memo in a window not yet shown waits for this (memo.cpp).
void MakeWaitingMemos(HWND topLevel);

// The prompt of `owner` made soon, hidden, once its first paint is on the
// screen, so that a question later only shows it (dialogs.cpp).
void PreparePrompt(HWND owner);

// Something the message loop waits for beside the messages.
class Waitable {
public:
    virtual HANDLE waitHandle() const = 0;
    virtual void signalled() = 0;

protected:
    ~Waitable() = default;
};
void AddWaitable(Waitable *waitable);
void RemoveWaitable(Waitable *waitable);

enum class Pumped { Handled, TimedOut, Quit };
// Waits up to `timeoutMs` (INFINITE: for ever) for a message or a waitable,
// and handles one. On WM_QUIT the exit code is kept for run().
Pumped PumpOne(DWORD timeoutMs);

} // namespace win32
