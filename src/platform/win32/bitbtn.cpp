#include "platform/bitbtn.h"

#include "platform/win32/control.h"
#include "platform/win32/form.h"
#include "platform/win32/paint.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <utility>

namespace win32 {
namespace {

constexpr int GlyphSize = 24;
constexpr int GlyphSpacing = 4;
constexpr int FocusInset = 4;

// A BUTTON drawn by its owner: the face as the desktop draws push buttons
// (in high contrast flat, in the button colours, framed), then the picture
// and the caption centred together. A disabled button shows its caption
// greyed and keeps its picture's place empty.
class BitBtn final : public NativeControl<TNativeBitBtn> {
public:
    explicit BitBtn(TBitBtn &button) : NativeControl(button), m_button(button)
    {
        createSystem(L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW, 0, parentHandle(),
                     button.caption(), startPlace());
        describe();
    }

    ~BitBtn() override { closeTheme(); }

    void click() override
    {
        if (!IsWindowEnabled(handle()))
            return;
        // What the BUTTON itself sends its parent when it is pressed.
        SendMessageW(parentHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(handle()), BN_CLICKED),
                     reinterpret_cast<LPARAM>(handle()));
    }

    void glyphChanged() override
    {
        m_glyph = KeyedGlyph::load(m_button.glyph(), Scaled(GlyphSize));
        forgetPictures();
        redraw();
    }

    void textChanged(const String &before) override
    {
        forgetPictures();
        NativeControl::textChanged(before);
    }

    void appearanceChanged() override
    {
        forgetPictures();
        NativeControl::appearanceChanged();
    }

    bool dialogKey(const MSG &message) override
    {
        switch (message.wParam) {
        case VK_RETURN:
            click();
            return true;
        case VK_LEFT:
        case VK_UP:
            return moveAmongButtons(false);
        case VK_RIGHT:
        case VK_DOWN:
            return moveAmongButtons(true);
        default:
            return ControlWindow::dialogKey(message);
        }
    }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_NCPAINT:
            // No frame: nothing to draw there (see ControlWindow).
            if (!HasFrame(handle()))
                return 0;
            return ControlWindow::handleMessage(message, wParam, lParam);
        case WM_LBUTTONDBLCLK:
            // An owner-drawn BUTTON reports a second quick click as a double
            // click; here it is a press like the first.
            return defaultHandling(WM_LBUTTONDOWN, wParam, lParam);
        case WM_MOUSEMOVE:
            return onMouseMove(wParam, lParam);
        case WM_MOUSELEAVE:
            return onMouseLeave(wParam, lParam);
        case WM_ENABLE:
            // Wine's BUTTON paints itself at once on WM_ENABLE; a step that
            // sets all five buttons would paint them one by one inside it.
            // Painted with the rest of the step's changes instead.
            redraw();
            return 0;
        case WM_THEMECHANGED:
        case WM_SYSCOLORCHANGE:
            closeTheme();
            forgetPictures();
            return ControlWindow::handleMessage(message, wParam, lParam);
        default:
            return ControlWindow::handleMessage(message, wParam, lParam);
        }
    }

    bool reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override
    {
        switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED)
                return false;
            m_button.clicked();
            result = 0;
            return true;
        case WM_DRAWITEM:
            draw(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
            result = TRUE;
            return true;
        default:
            return false;
        }
    }

private:
    // A themed button lights up under the mouse.
    LRESULT onMouseMove(WPARAM wParam, LPARAM lParam)
    {
        if (!m_hot) {
            m_hot = true;
            TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, handle(), 0};
            TrackMouseEvent(&leave);
            redraw();
        }
        return defaultHandling(WM_MOUSEMOVE, wParam, lParam);
    }

    LRESULT onMouseLeave(WPARAM wParam, LPARAM lParam)
    {
        m_hot = false;
        redraw();
        return defaultHandling(WM_MOUSELEAVE, wParam, lParam);
    }

    // Opened at the first paint and kept until the desktop's theme changes:
    // opening it costs more than drawing the button.
    HTHEME buttonTheme()
    {
        if (!m_theme)
            m_theme = OpenThemeData(handle(), L"BUTTON");
        return m_theme;
    }

    void closeTheme()
    {
        if (m_theme)
            CloseThemeData(std::exchange(m_theme, nullptr));
    }

    bool moveAmongButtons(bool forward)
    {
        m_button.neighbour(forward)->setFocus();
        ShowKeyboardCues(handle());
        return true;
    }

    void paintFace(HDC dc, const RECT &r, int state)
    {
        if (HighContrast()) {
            DrawContrastButtonFace(dc, r, state != PBS_DISABLED, state == PBS_PRESSED, false);
            return;
        }
        if (VisualStyles()) {
            if (const HTHEME theme = buttonTheme()) {
                if (IsThemeBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, state))
                    paintParentBackground(dc, r);
                DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &r, nullptr);
                return;
            }
        }
        RECT face = r;
        DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (state == PBS_PRESSED ? DFCS_PUSHED : 0));
    }

    void forgetPictures()
    {
        for (UniqueBitmap &picture : m_pictures)
            picture.reset();
    }

    void drawContent(HDC dc, const RECT &r, bool pressed, bool enabled)
    {
        const SavedDc saved(dc);
        SelectObject(dc, FontHandle(m_button.controlFont()));
        const String &caption = m_button.caption();
        SIZE extent{};
        GetTextExtentPoint32W(dc, Wide(caption), int(caption.size()), &extent);
        const int width = r.right - r.left, height = r.bottom - r.top;
        const int glyphSize = Scaled(GlyphSize), spacing = Scaled(GlyphSpacing);
        const int content = (m_glyph ? glyphSize + spacing : 0) + extent.cx;
        const int shift = pressed ? 1 : 0;
        int x = r.left + (width - content) / 2 + shift;
        if (m_glyph) {
            if (enabled)
                m_glyph.draw(dc, x, r.top + (height - glyphSize) / 2 + shift);
            x += glyphSize + spacing;
        }
        const RECT text{x, r.top + shift, x + extent.cx, r.bottom + shift};
        DrawCaption(dc, caption, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                    ColorRef(enabled ? clBtnText : clGrayText));
    }

    // What a button shows depends only on its state, size, caption, picture
    // and the desktop's look: each state's is drawn once and copied from then
    // on, as drawing it afresh (the theme over the parent's background, the
    // picture, the caption) takes most of a paint. The focus rectangle goes
    // on top, in a buffer, so nothing flickers.
    void draw(const DRAWITEMSTRUCT &item)
    {
        const RECT &r = item.rcItem;
        const SIZE size{r.right - r.left, r.bottom - r.top};
        if (size.cx <= 0 || size.cy <= 0)
            return;
        if (size.cx != m_pictureSize.cx || size.cy != m_pictureSize.cy)
            forgetPictures();
        m_pictureSize = size;
        const bool pressed = item.itemState & ODS_SELECTED;
        const bool enabled = !(item.itemState & ODS_DISABLED);
        const int state = !enabled ? PBS_DISABLED : pressed ? PBS_PRESSED : m_hot ? PBS_HOT : PBS_NORMAL;
        const RECT local{0, 0, size.cx, size.cy};
        const UniqueDc canvas(CreateCompatibleDC(item.hDC));
        UniqueBitmap &picture = m_pictures[state - PBS_NORMAL];
        if (!picture && canvas) {
            picture.reset(CreateCompatibleBitmap(item.hDC, size.cx, size.cy));
            if (picture) {
                const Selected selected(canvas.get(), picture.get());
                paintFace(canvas.get(), local, state);
                drawContent(canvas.get(), local, pressed, enabled);
            }
        }
        if (!picture || !canvas)
            return;
        const Selected selected(canvas.get(), picture.get());
        if (!(item.itemState & ODS_FOCUS) || (item.itemState & ODS_NOFOCUSRECT)) {
            BitBlt(item.hDC, r.left, r.top, size.cx, size.cy, canvas.get(), 0, 0, SRCCOPY);
            return;
        }
        const PaintBuffer buffer(item.hDC, size.cx, size.cy);
        const HDC dc = buffer.dc() ? buffer.dc() : item.hDC;
        const POINT at = dc == item.hDC ? POINT{r.left, r.top} : POINT{0, 0};
        BitBlt(dc, at.x, at.y, size.cx, size.cy, canvas.get(), 0, 0, SRCCOPY);
        RECT focus{at.x, at.y, at.x + size.cx, at.y + size.cy};
        InflateRect(&focus, -Scaled(FocusInset), -Scaled(FocusInset));
        if (HighContrast()) {
            DrawContrastFocus(dc, focus);
        } else {
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            DrawFocusRect(dc, &focus);
        }
        if (dc != item.hDC)
            BitBlt(item.hDC, r.left, r.top, size.cx, size.cy, dc, 0, 0, SRCCOPY);
    }

    TBitBtn &m_button;
    KeyedGlyph m_glyph;
    HTHEME m_theme = nullptr;
    // Normal, hot, pressed, disabled, as the theme numbers them.
    UniqueBitmap m_pictures[PBS_DISABLED - PBS_NORMAL + 1];
    SIZE m_pictureSize{};
    bool m_hot = false;
};

} // namespace
} // namespace win32

std::unique_ptr<TNativeBitBtn> native::MakeBitBtn(TBitBtn &button)
{
    return std::make_unique<win32::BitBtn>(button);
}
