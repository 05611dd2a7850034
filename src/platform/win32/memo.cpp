#include "platform/memo.h"

#include "platform/win32/control.h"
#include "platform/win32/form.h"
#include "platform/win32/paint.h"

#include <uxtheme.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace win32 {
namespace {

class Memo;

// Memos whose EDIT waits for their window to be shown.
std::vector<Memo *> &Waiting()
{
    static std::vector<Memo *> waiting;
    return waiting;
}

// A memo is the system's multi-line EDIT: its lines joined with CRLF, its
// colours answered when the EDIT asks its parent for them. Scroll bars and
// wrapping are fixed when an EDIT is made, and a program sets them after it
// makes the memo: in a window not yet shown the EDIT is made when the window
// is shown, with the memo as it is by then, instead of once for each option.
class Memo final : public NativeControl<TNativeMemo> {
public:
    explicit Memo(TMemo &memo) : NativeControl(memo), m_memo(memo)
    {
        const HWND parent = parentHandle();
        if (parent && !IsWindowVisible(GetAncestor(parent, GA_ROOT)))
            Waiting().push_back(this);
        else
            build();
    }

    ~Memo() override { std::erase(Waiting(), this); }

    // Whether the EDIT shows once its top-level window does: the memo and
    // every control it is in, up to the form, are visible.
    bool showsWithWindow() const
    {
        for (const TControl *control = &m_memo; control->parent(); control = control->parent())
            if (!control->visible())
                return false;
        return true;
    }

    // The EDIT, if it is still waiting; it has the memo's state as it is now.
    void make()
    {
        std::erase(Waiting(), this);
        if (!handle())
            build();
    }

    // Until the EDIT is made there is nothing to tell it: it is made with
    // all of these as they are then.
    void boundsChanged(const TRect &bounds) override
    {
        if (handle())
            place(bounds);
    }
    void enabledChanged() override
    {
        if (handle())
            applyEnabled();
    }
    void visibleChanged() override
    {
        if (handle())
            applyVisible();
    }
    void descriptionChanged() override
    {
        if (handle())
            NativeControl::descriptionChanged();
    }
    void labelChanged() override
    {
        if (handle())
            NativeControl::labelChanged();
    }
    void takeFocus() override
    {
        make();
        focusHere();
    }

    // A new font makes the EDIT lay its text out again: it is given one
    // only when the font is another; a colour needs only a repaint.
    void appearanceChanged() override
    {
        if (!handle())
            return;
        const HFONT font = FontHandle(m_memo.controlFont());
        if (font != m_font) {
            m_font = font;
            SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
        redraw();
    }

    // The memo's text is its lines, not a caption.
    void textChanged(const String &) override {}

    // The EDIT takes the lines when the event that changed them is handled,
    // all at once, or before anything reads or paints it: an EDIT lays out
    // what it is given at each call (a few milliseconds under Wine), and a
    // step often clears the screen and writes to it at once.
    void linesChanged(bool showEnd) override
    {
        m_kept = 0;
        m_showEnd = showEnd;
        scheduleSync();
    }

    // The lines before the last one stay as they are.
    void lineAdded() override { keepAllButLast(); }
    void lastLineChanged() override { keepAllButLast(); }

    // Word wrap and scroll bars are fixed when an EDIT is made: a change
    // makes it again, in the same place.
    void optionsChanged() override
    {
        if (!handle())
            return;
        if (style() != m_style) {
            build();
            return;
        }
        SendMessageW(handle(), EM_SETREADONLY, m_memo.readOnly(), 0);
    }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        sync();
        if (message == WM_SYNCTEXT)
            return 0;
        if (message == WM_SYSCOLORCHANGE)
            applyTheme();
        return NativeControl::handleMessage(message, wParam, lParam);
    }

    bool reflected(UINT message, WPARAM wParam, LPARAM, LRESULT &result) override
    {
        if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC)
            return false;
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, ColorRef(m_memo.controlFont().color));
        SetBkColor(dc, ColorRef(m_memo.color()));
        SetDCBrushColor(dc, ColorRef(m_memo.color()));
        result = reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
        return true;
    }

private:
    static constexpr size_t All = size_t(-1);

    size_t textLength() const { return size_t(GetWindowTextLengthW(handle())); }

    void keepAllButLast()
    {
        m_showEnd = true;
        // An earlier change not yet synced may have left fewer as they are.
        const size_t kept = m_memo.lines().empty() ? 0 : m_memo.lines().size() - 1;
        if (m_kept == All || m_kept > kept)
            m_kept = kept;
        scheduleSync();
    }

    void scheduleSync()
    {
        if (handle() && !m_scheduled)
            m_scheduled = PostMessageW(handle(), WM_SYNCTEXT, 0, 0);
    }

    // The lines after the first m_kept go in place of the EDIT's rest.
    void sync()
    {
        if (m_kept == All)
            return;
        const size_t kept = std::exchange(m_kept, All);
        m_scheduled = false;
        const TStrings &lines = m_memo.lines();
        std::wstring text;
        size_t start = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i < kept) {
                start += lines[i].size() + (i > 0 ? 2 : 0);
                continue;
            }
            if (i > 0)
                text += L"\r\n";
            text += std::wstring(Wide(lines[i]), lines[i].size());
        }
        // Replacing the text, even all of it, costs an EDIT less than
        // setting it anew.
        SendMessageW(handle(), EM_SETSEL, WPARAM(start), LPARAM(-1));
        SendMessageW(handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        const LPARAM at = m_showEnd ? LPARAM(textLength()) : 0;
        SendMessageW(handle(), EM_SETSEL, WPARAM(at), at);
        SendMessageW(handle(), EM_SCROLLCARET, 0, 0);
    }

    // In high contrast the EDIT's frame and scroll bars are drawn plain, in
    // the system colours, as under a contrast theme; a theme draws them in
    // its own.
    void applyTheme()
    {
        const bool plain = HighContrast();
        if (plain == m_plain)
            return;
        m_plain = plain;
        SetWindowTheme(handle(), plain ? L"" : nullptr, plain ? L"" : nullptr);
    }

    DWORD style() const
    {
        const TScrollStyle bars = m_memo.scrollBars();
        DWORD style = WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
        if (bars == TScrollStyle::Vertical || bars == TScrollStyle::Both)
            style |= WS_VSCROLL;
        if (bars == TScrollStyle::Horizontal || bars == TScrollStyle::Both)
            style |= WS_HSCROLL;
        if (!m_memo.wordWrap())
            style |= ES_AUTOHSCROLL;
        return style;
    }

    void build()
    {
        const bool focused = handle() && holdsFocus();
        m_style = style();
        // The new EDIT takes the old one's place among its siblings before
        // the old one goes.
        UniqueWindow old(releaseWindow());
        // The text goes in once the EDIT has its font, all of it: not at its
        // first messages, to be laid out again in the font.
        m_kept = All;
        createSystem(L"EDIT", m_style | (m_memo.visible() ? WS_VISIBLE : 0) | (m_memo.readOnly() ? ES_READONLY : 0),
                     WS_EX_CLIENTEDGE, parentHandle(), {}, startPlace());
        if (const HWND after = old ? old.get() : windowBefore())
            SetWindowPos(handle(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        old.reset();
        m_plain = false;
        applyTheme();
        // No limit but the system's own.
        SendMessageW(handle(), EM_SETLIMITTEXT, 0, 0);
        place(m_memo.bounds());
        EnableWindow(handle(), m_memo.enabled());
        // A sync posted to the EDIT before went with it, and its font.
        m_scheduled = false;
        m_font = nullptr;
        appearanceChanged();
        m_kept = 0;
        m_showEnd = false;
        sync();
        describe();
        if (focused)
            focusHere();
    }

    // Made late, the EDIT goes where it would have been among its siblings:
    // after the window of the control before it, as windows made in turn
    // stand; HWND_TOP when it is the first.
    HWND windowBefore() const
    {
        const TControl *parent = m_memo.parent();
        if (!parent)
            return nullptr;
        HWND before = HWND_TOP;
        for (const TControl *sibling : parent->controls()) {
            if (sibling == &m_memo)
                return before;
            if (const ControlWindow *window = WindowOf(sibling); window && window->handle())
                before = window->handle();
        }
        return nullptr;
    }

    TMemo &m_memo;
    DWORD m_style = 0;
    size_t m_kept = All; // lines the EDIT has as they are; All: it has them all
    bool m_showEnd = false;
    bool m_scheduled = false;
    HFONT m_font = nullptr; // the one the EDIT has
    bool m_plain = false;   // drawn without the theme
};

} // namespace

namespace {

// Whether `window` is `outer` or inside it.
bool Within(HWND window, HWND outer)
{
    return window && (window == outer || IsChild(outer, window));
}

} // namespace

void MakeWaitingMemos(HWND window)
{
    bool later = false;
    const std::vector<Memo *> waiting = Waiting();
    for (Memo *memo : waiting) {
        if (!Within(memo->parentHandle(), window))
            continue;
        if (memo->showsWithWindow())
            memo->make();
        else
            later = true;
    }
    if (!later)
        return;
    // One on a hidden page is not in the first frame: made once that is on
    // the screen (a timer's turn comes after every paint), or before, when
    // its page is shown or it takes the focus.
    SetTimer(nullptr, 0, USER_TIMER_MINIMUM, [](HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        const std::vector<Memo *> rest = Waiting();
        for (Memo *memo : rest) {
            if (!IsWindowVisible(GetAncestor(memo->parentHandle(), GA_ROOT)))
                continue;
            try {
                memo->make();
            } catch (...) {
                // Not through the system's frames: it waits again, to be
                // made when its page shows or it takes the focus.
                if (!memo->handle())
                    Waiting().push_back(memo);
            }
        }
    });
}

} // namespace win32

std::unique_ptr<TNativeMemo> native::MakeMemo(TMemo &memo)
{
    return std::make_unique<win32::Memo>(memo);
}
