#include "platform/win32/window.h"

#include "platform/dialogs.h"

#include <cmath>
#include <exception>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace win32 {

namespace {

// The layer's windows by handle. Kept in the process rather than as window
// properties: every message looks its window up, and a property is a round
// trip to the window server under Wine.
std::unordered_map<HWND, Window *> &Objects()
{
    static std::unordered_map<HWND, Window *> objects;
    return objects;
}

// Child windows are told apart by handle; an id of their own keeps the
// system's notifications well-formed.
int NextChildId()
{
    static int next = 100;
    return next++;
}

void RegisterOwnClass(const wchar_t *name, WNDPROC procedure)
{
    static std::set<std::wstring> registered;
    if (registered.count(name))
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = Instance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    if (!RegisterClassExW(&windowClass))
        ThrowLastError("RegisterClassExW");
    registered.insert(name);
}

// The child that sent a notification to its parent.
HWND NotifyingChild(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
        return reinterpret_cast<const NMHDR *>(lParam)->hwndFrom;
    case WM_DRAWITEM:
        return wParam ? reinterpret_cast<const DRAWITEMSTRUCT *>(lParam)->hwndItem : nullptr;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        return reinterpret_cast<HWND>(lParam);
    default:
        return nullptr;
    }
}

// An exception must not unwind through the system's frames: it is shown in
// an error box and the program goes on, as for any event handler.
void ReportCurrentException()
{
    try {
        throw;
    } catch (const std::exception &error) {
        ShowErrorMessage(FromUtf8(error.what()));
    } catch (...) {
        ShowErrorMessage(u"Unknown error");
    }
}

} // namespace

String WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(size_t(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(size_t(copied > 0 ? copied : 0));
    return FromWide(text);
}

std::string ErrorText(const char *call, DWORD error)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        text = L"error " + std::to_wstring(error);
    return std::string(call) + ": " + ToUtf8(FromWide(text));
}

void ThrowLastError(const char *call)
{
    throw std::runtime_error(ErrorText(call, GetLastError()));
}

HINSTANCE Instance()
{
    static const HINSTANCE instance = GetModuleHandleW(nullptr);
    return instance;
}

namespace {
double scaleFactor = 1.0;
}

double ScaleFactor()
{
    return scaleFactor;
}

void SetScaleFactor(double factor)
{
    scaleFactor = factor > 0 ? factor : 1.0;
}

int Scaled(int length)
{
    return int(std::lround(length * scaleFactor));
}

// ----------------------------------------------------------------- Window

Window::~Window()
{
    destroyWindow();
}

Window *Window::fromHandle(HWND window)
{
    if (!window)
        return nullptr;
    const auto &objects = Objects();
    const auto it = objects.find(window);
    return it == objects.end() ? nullptr : it->second;
}

void Window::create(const wchar_t *windowClass, DWORD style, DWORD exStyle, HWND parent, const String &text,
                    const RECT &at)
{
    RegisterOwnClass(windowClass, windowProc);
    const auto id = (style & WS_CHILD) ? reinterpret_cast<HMENU>(INT_PTR(NextChildId())) : nullptr;
    // The handle is attached in WM_NCCREATE, so the first messages reach
    // this object too.
    if (!CreateWindowExW(exStyle, windowClass, Wide(text), style, at.left, at.top, at.right - at.left,
                         at.bottom - at.top, parent, id, Instance(), this))
        ThrowLastError("CreateWindowExW");
}

void Window::createSystem(const wchar_t *windowClass, DWORD style, DWORD exStyle, HWND parent, const String &text,
                          const RECT &at)
{
    const auto id = (style & WS_CHILD) ? reinterpret_cast<HMENU>(INT_PTR(NextChildId())) : nullptr;
    HWND window = CreateWindowExW(exStyle, windowClass, Wide(text), style, at.left, at.top, at.right - at.left,
                                  at.bottom - at.top, parent, id, Instance(), nullptr);
    if (!window)
        ThrowLastError("CreateWindowExW");
    m_system = true;
    attachHandle(window);
    // The control's own procedure is replaced by one that hands its messages
    // here first. Not through SetWindowSubclass: that keeps its chain in a
    // window property, read at every message, a round trip to the window
    // server under Wine.
    SetLastError(0);
    m_systemProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::systemProc)));
    if (!m_systemProc) {
        const DWORD error = GetLastError();
        destroyWindow();
        throw std::runtime_error(ErrorText("SetWindowLongPtrW", error));
    }
}

void Window::destroyWindow()
{
    if (HWND window = m_window.release())
        DestroyWindow(window);
}

HWND Window::releaseWindow()
{
    const HWND window = m_raw;
    if (window)
        detachHandle();
    m_raw = nullptr;
    return window;
}

void Window::attachHandle(HWND window)
{
    m_raw = window;
    m_window.reset(window);
    Objects()[window] = this;
}

void Window::detachHandle()
{
    Objects().erase(m_raw);
    // The control gets its own procedure back, unless another has replaced
    // ours since.
    if (m_system && m_systemProc &&
        GetWindowLongPtrW(m_raw, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Window::systemProc))
        SetWindowLongPtrW(m_raw, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_systemProc));
    m_window.release();
}

LRESULT CALLBACK Window::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *self = static_cast<Window *>(reinterpret_cast<const CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->attachHandle(window);
    }
    Window *self = fromHandle(window);
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->receive(message, wParam, lParam);
}

LRESULT CALLBACK Window::systemProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Window *self = fromHandle(window))
        return self->receive(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Window::receive(UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        if (Window *child = fromHandle(NotifyingChild(message, wParam, lParam)); child && child != this) {
            LRESULT result = 0;
            if (child->reflected(message, wParam, lParam, result))
                return result;
        }
        if (message == WM_NCDESTROY) {
            const HWND window = m_raw;
            const WNDPROC own = m_system ? m_systemProc : nullptr;
            detachHandle();
            m_raw = nullptr;
            return own ? CallWindowProcW(own, window, message, wParam, lParam)
                       : DefWindowProcW(window, message, wParam, lParam);
        }
        return handleMessage(message, wParam, lParam);
    } catch (...) {
        ReportCurrentException();
        return 0;
    }
}

LRESULT Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return defaultHandling(message, wParam, lParam);
}

LRESULT Window::defaultHandling(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_system ? CallWindowProcW(m_systemProc, m_raw, message, wParam, lParam)
                    : DefWindowProcW(m_raw, message, wParam, lParam);
}

bool Window::reflected(UINT, WPARAM, LPARAM, LRESULT &)
{
    return false;
}

bool Window::dialogKey(const MSG &)
{
    return false;
}

} // namespace win32
