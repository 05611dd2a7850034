#include "platform/form.h"

#include "platform/win32/accessible.h"
#include "platform/win32/control.h"
#include "platform/win32/form.h"
#include "platform/win32/paint.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace win32 {
namespace {

class Form;

// The layer's top-level windows by handle.
std::map<HWND, Form *> &Forms()
{
    static std::map<HWND, Form *> forms;
    return forms;
}

// The lesson's window: a caption with a close box only, a fixed client
// size, no icon in the caption while the program's icon shows in the taskbar
// and in Alt+Tab. The caption draws whatever icon WM_SETICON gives the
// window, dialog frame or not; the taskbar and Alt+Tab ask with WM_GETICON,
// so the window keeps its icons itself and answers that. It also keeps the
// focus of its controls itself: where it was when the window was last
// active.
class Form final : public NativeControl<TNativeForm> {
public:
    static constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    static constexpr DWORD ExStyle = WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

    explicit Form(TForm &form) : NativeControl(form), m_form(form)
    {
        create(FormClass, Style, ExStyle, nullptr, form.caption());
        m_topLevel = handle();
        Forms()[m_topLevel] = this;
        trimSystemMenu();
        describe();
    }

    ~Form() override { Forms().erase(m_topLevel); }

    // The form's bounds are its client area; where the window stands is its own.
    void boundsChanged(const TRect &) override { fitClientSize(); }
    void clientSizeChanged() override { fitClientSize(); }

    void textChanged(const String &) override { SetWindowTextW(handle(), Wide(m_form.caption())); }

    void iconChanged() override
    {
        const auto load = [this](int width, int height) {
            return UniqueIcon(static_cast<HICON>(
                LoadImageW(Instance(), Wide(m_form.icon()), IMAGE_ICON, width, height, LR_DEFAULTCOLOR)));
        };
        m_bigIcon = load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
        m_smallIcon = load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    }

    // Tab asks the form for the next control each time.
    void tabOrderChanged(const std::vector<TControl *> &) override {}

    void focusWindow() override { keepFocus(handle()); }

    void showWindow() override
    {
        const bool first = !m_placed;
        if (first) {
            m_placed = true;
            applyPlaces();
            MakeWaitingMemos(handle());
            centreOnDesktop();
            // Focus rectangles as the desktop has them: hidden until the
            // keyboard is used, where it hides them (as dialogs start).
            SendMessageW(handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
        }
        ShowWindow(handle(), SW_SHOW);
        UpdateWindow(handle());
        if (first)
            PreparePrompt(handle());
    }

    void closeWindow() override { SendMessageW(handle(), WM_CLOSE, 0, 0); }

    bool windowShown() const override { return IsWindowVisible(handle()); }

    bool holdsPlaces() const override { return !m_placed; }

    // What one event announces is said together, once it is handled.
    void announce(const String &text) override
    {
        if (m_announced.empty())
            PostMessageW(handle(), WM_ANNOUNCE, 0, 0);
        else
            m_announced += u". ";
        m_announced += text;
    }

    // The window with the focus in this window; while another window is
    // active, the one that had it, which gets it back on activation.
    HWND keptFocus() const override
    {
        const HWND focus = GetFocus();
        if (focus && (focus == handle() || IsChild(handle(), focus)))
            return focus;
        return GetActiveWindow() == handle() ? nullptr : m_focus;
    }

    void keepFocus(HWND target) override
    {
        m_focus = target;
        // Focusing a window of an inactive top-level would activate it, over
        // a prompt that is open.
        if (GetActiveWindow() == handle())
            SetFocus(target);
    }

    bool tabKey(const MSG &message) override
    {
        if (message.wParam != VK_TAB || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
            return false;
        if (TControl *next = m_form.nextFocus(GetKeyState(VK_SHIFT) >= 0))
            next->setFocus();
        ShowKeyboardCues(handle());
        return true;
    }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_CLOSE:
            return onClose();
        case WM_ACTIVATE:
            return onActivate(wParam);
        case WM_ENABLE:
            // Nothing of the window is drawn by its own enabled state; it is
            // disabled and enabled again for every prompt, and a repaint of
            // the whole would only delay the prompt's.
            return 0;
        case WM_ANNOUNCE:
            return onAnnounce();
        case WM_GETICON:
            return onGetIcon(wParam);
        case WM_SYSCOLORCHANGE:
        case WM_THEMECHANGED:
        case WM_SETTINGCHANGE:
            return onLookChanged(message, wParam, lParam);
        default:
            return ControlWindow::handleMessage(message, wParam, lParam);
        }
    }

private:
    void fitClientSize()
    {
        const TRect &client = m_form.bounds();
        const int width = Scaled(client.width), height = Scaled(client.height);
        // Without a size yet the window keeps the one it was made with, and
        // at its size already it is not resized to it again.
        RECT got;
        if (width <= 0 || height <= 0 || (GetClientRect(handle(), &got) && got.right == width && got.bottom == height))
            return;
        RECT r{0, 0, width, height};
        AdjustWindowRectEx(&r, Style, FALSE, ExStyle);
        // Not yet shown, it goes to the middle of the desktop with the same
        // move: one move fewer when it shows.
        const POINT centre = m_placed ? POINT{} : centredAt(r.right - r.left, r.bottom - r.top);
        const UINT move = m_placed ? SWP_NOMOVE : 0;
        SetWindowPos(handle(), nullptr, centre.x, centre.y, r.right - r.left, r.bottom - r.top,
                     move | SWP_NOZORDER | SWP_NOACTIVATE);
        // Where the frame turned out otherwise than reckoned, by what it missed.
        GetClientRect(handle(), &got);
        const int dx = width - got.right, dy = height - got.bottom;
        if (dx || dy)
            SetWindowPos(handle(), nullptr, 0, 0, r.right - r.left + dx, r.bottom - r.top + dy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // A fixed window: its menu moves and closes it, nothing else.
    void trimSystemMenu()
    {
        if (HMENU menu = GetSystemMenu(handle(), FALSE)) {
            for (UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
                DeleteMenu(menu, command, MF_BYCOMMAND);
        }
    }

    // Where a frame of that size stands in the centre of all monitors together.
    static POINT centredAt(int width, int height)
    {
        return {GetSystemMetrics(SM_XVIRTUALSCREEN) + (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2,
                GetSystemMetrics(SM_YVIRTUALSCREEN) + (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2};
    }

    // Unless it is there already.
    void centreOnDesktop()
    {
        RECT frame;
        GetWindowRect(handle(), &frame);
        const POINT at = centredAt(frame.right - frame.left, frame.bottom - frame.top);
        if (at.x != frame.left || at.y != frame.top)
            SetWindowPos(handle(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The window goes out of sight at once; the message loop ends when no
    // other of the layer's windows is shown. Not while a prompt of it is
    // open: the window is disabled then, and the prompt would only open
    // again and again for a program that is ending.
    LRESULT onClose()
    {
        if (!IsWindowEnabled(handle()))
            return 0;
        ShowWindow(handle(), SW_HIDE);
        const bool others = std::any_of(Forms().begin(), Forms().end(), [this](const auto &entry) {
            return entry.second != this && IsWindowVisible(entry.first);
        });
        if (!others)
            PostQuitMessage(0);
        return 0;
    }

    LRESULT onActivate(WPARAM wParam)
    {
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && (focus == handle() || IsChild(handle(), focus)))
                m_focus = focus;
            return 0;
        }
        if (HIWORD(wParam)) // minimised
            return 0;
        const HWND target = m_focus;
        const bool usable = target && IsWindow(target)
                            && (target == handle()
                                || (IsChild(handle(), target) && IsWindowEnabled(target) && IsWindowVisible(target)));
        SetFocus(usable ? target : handle());
        return 0;
    }

    LRESULT onGetIcon(WPARAM which)
    {
        return reinterpret_cast<LRESULT>(which == ICON_BIG ? m_bigIcon.get() : m_smallIcon.get());
    }

    LRESULT onAnnounce()
    {
        const String text = std::exchange(m_announced, String());
        if (!text.empty())
            Announce(handle(), text);
        return 0;
    }

    // The desktop's colours, its contrast setting or its theme changed: the
    // lesson sets its look again if it is another now, the controls drop
    // what they keep drawn or chosen in the old colours, and everything is
    // painted again.
    LRESULT onLookChanged(UINT message, WPARAM wParam, LPARAM lParam)
    {
        const TContrast before = Contrast();
        m_form.systemColorsChanged();
        // Only top-level windows are told of new colours.
        if (message == WM_SYSCOLORCHANGE || Contrast() != before)
            EnumChildWindows(handle(), TellColorsChanged, 0);
        RedrawWindow(handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
        return defaultHandling(message, wParam, lParam);
    }

    static BOOL CALLBACK TellColorsChanged(HWND child, LPARAM)
    {
        SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
        return TRUE;
    }

    TForm &m_form;
    HWND m_topLevel = nullptr;
    HWND m_focus = nullptr;
    bool m_placed = false;
    String m_announced;
    UniqueIcon m_bigIcon;
    UniqueIcon m_smallIcon;
};

} // namespace

HWND OwnerWindow()
{
    if (const HWND active = GetActiveWindow())
        return active;
    for (const auto &[window, form] : Forms())
        if (IsWindowVisible(window) && IsWindowEnabled(window))
            return window;
    return nullptr;
}

void ShowKeyboardCues(HWND window)
{
    const HWND root = GetAncestor(window, GA_ROOT);
    SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

} // namespace win32

std::unique_ptr<TNativeForm> native::MakeForm(TForm &form)
{
    return std::make_unique<win32::Form>(form);
}
