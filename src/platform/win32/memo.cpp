#include "platform/memo.h"

#include "platform/win32/control.h"
#include "platform/win32/paint.h"

#include <string>

namespace win32 {
namespace {

// A memo is the system's multi-line EDIT: its lines joined with CRLF, its
// colours answered when the EDIT asks its parent for them.
class Memo final : public NativeControl<TNativeMemo> {
public:
    explicit Memo(TMemo &memo) : NativeControl(memo), m_memo(memo) { build(); }

    void appearanceChanged() override
    {
        SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(m_memo.controlFont())), TRUE);
        redraw();
    }

    // The memo's text is its lines, not a caption.
    void textChanged(const String &) override {}

    void linesChanged(bool showEnd) override
    {
        std::wstring text;
        for (size_t i = 0; i < m_memo.lines().size(); ++i) {
            if (i > 0)
                text += L"\r\n";
            text += Wide(m_memo.lines()[i]);
        }
        SetWindowTextW(handle(), text.c_str());
        const LPARAM at = showEnd ? LPARAM(text.size()) : 0;
        SendMessageW(handle(), EM_SETSEL, WPARAM(at), at);
        SendMessageW(handle(), EM_SCROLLCARET, 0, 0);
    }

    // Setting the whole text again makes the EDIT lay all of it out and
    // size its scroll bar anew; the end alone is replaced instead.
    void lineAdded() override
    {
        if (m_memo.count() == 1) {
            linesChanged(true);
            return;
        }
        const String &last = m_memo.lines().back();
        replaceEnd(textLength(), L"\r\n" + std::wstring(Wide(last), last.size()));
    }

    void lastLineChanged() override
    {
        // Where the last line starts, counted in the memo's own lines: the
        // EDIT's line numbers count wrapped lines.
        size_t start = 0;
        for (size_t i = 0; i + 1 < m_memo.lines().size(); ++i)
            start += m_memo.lines()[i].size() + 2;
        const String &last = m_memo.lines().back();
        replaceEnd(start, std::wstring(Wide(last), last.size()));
    }

    // Word wrap and scroll bars are fixed when an EDIT is made: a change
    // makes it again, in the same place.
    void optionsChanged() override
    {
        if (style() != m_style) {
            build();
            return;
        }
        SendMessageW(handle(), EM_SETREADONLY, m_memo.readOnly(), 0);
    }

protected:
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
    size_t textLength() const { return size_t(GetWindowTextLengthW(handle())); }

    // Replaces the text from `start` to the end with `text` and shows the end.
    void replaceEnd(size_t start, const std::wstring &text)
    {
        SendMessageW(handle(), EM_SETSEL, WPARAM(start), LPARAM(-1));
        SendMessageW(handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        const LPARAM end = LPARAM(textLength());
        SendMessageW(handle(), EM_SETSEL, WPARAM(end), end);
        SendMessageW(handle(), EM_SCROLLCARET, 0, 0);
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
        createSystem(L"EDIT", m_style | (m_memo.visible() ? WS_VISIBLE : 0) | (m_memo.readOnly() ? ES_READONLY : 0),
                     WS_EX_CLIENTEDGE, parentHandle());
        if (old)
            SetWindowPos(handle(), old.get(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        old.reset();
        // No limit but the system's own.
        SendMessageW(handle(), EM_SETLIMITTEXT, 0, 0);
        place(m_memo.bounds());
        EnableWindow(handle(), m_memo.enabled());
        appearanceChanged();
        linesChanged(false);
        describe();
        if (focused)
            focusHere();
    }

    TMemo &m_memo;
    DWORD m_style = 0;
};

} // namespace
} // namespace win32

std::unique_ptr<TNativeMemo> native::MakeMemo(TMemo &memo)
{
    return std::make_unique<win32::Memo>(memo);
}
