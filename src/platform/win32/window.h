#pragma once

// A window whose messages an object handles, and what the windows share:
// the window classes, the one window procedure, notifications handed back
// to the child that sent them, the module and the scale factor.

#include "platform/types.h"
#include "platform/win32/handles.h"

#include <windows.h>

#include <string>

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

    // A key the message loop offers before the focused window gets it, as a
    // dialog's keys are; true when it was used.
    virtual bool dialogKey(const MSG &message);

protected:
    // Made at `at` of its parent's client area, when its place is known.
    void create(const wchar_t *windowClass, DWORD style, DWORD exStyle, HWND parent, const String &text = {},
                const RECT &at = {});
    // A system control (EDIT, BUTTON, the tab control) made for this object.
    void createSystem(const wchar_t *windowClass, DWORD style, DWORD exStyle, HWND parent, const String &text = {},
                      const RECT &at = {});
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

} // namespace win32
