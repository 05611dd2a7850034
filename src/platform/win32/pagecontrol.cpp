#include "platform/pagecontrol.h"

#include "platform/win32/control.h"
#include "platform/win32/form.h"
#include "platform/win32/paint.h"

#include <commctrl.h>
#include <oleacc.h>
#include <uxtheme.h>

#include <cmath>
#include <cwchar>
#include <iterator>
#include <utility>

namespace win32 {
namespace {

// The system's tab control; the pages are windows inside it, shown one at a
// time. Ctrl+Tab and Ctrl+Shift+Tab turn the page while it has the focus.
class PageControl final : public NativeControl<TNativePageControl> {
public:
    // A tab control narrower than its tabs makes a scroll control of its
    // own, and only hides it once they fit: with no size yet, it is made as
    // large as the area it mostly fills.
    explicit PageControl(TPageControl &pages) : NativeControl(pages), m_pages(pages)
    {
        createSystem(WC_TABCONTROLW,
                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TCS_FOCUSONBUTTONDOWN,
                     WS_EX_CONTROLPARENT, parentHandle(), {}, startPlace(true));
        appearanceChanged();
        describe();
    }

    // The tabs' height follows the font, and the pages' area with it.
    void appearanceChanged() override
    {
        SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(m_pages.controlFont())), TRUE);
        m_pages.realign();
    }

    void pageAdded(TTabSheet &page) override
    {
        std::wstring caption(Wide(page.caption()));
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        const auto at = SendMessageW(handle(), TCM_GETITEMCOUNT, 0, 0);
        if (SendMessageW(handle(), TCM_INSERTITEMW, WPARAM(at), reinterpret_cast<LPARAM>(&item)) < 0)
            ThrowLastError("TCM_INSERTITEMW");
        activePageChanged();
    }

    void activePageChanged() override
    {
        SendMessageW(handle(), TCM_SETCURSEL, WPARAM(m_pages.activePageIndex()), 0);
    }

    TRect pageArea() const override
    {
        RECT r = placedClient();
        SendMessageW(handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
        // In the layout's pixels, inside the frame the tabs leave.
        const double s = ScaleFactor();
        const int left = int(std::ceil(r.left / s)), top = int(std::ceil(r.top / s));
        return {left, top, int(std::floor(r.right / s)) - left, int(std::floor(r.bottom / s)) - top};
    }

    bool dialogKey(const MSG &message) override
    {
        if (message.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
            turnPage(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
            return true;
        }
        return ControlWindow::dialogKey(message);
    }

protected:
    // In high contrast the tabs are drawn here, in the look's colours: the
    // system's tab control draws in the desktop's, or in its theme's.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (!HighContrast() && VisualStyles())
            return themedMessage(message, wParam, lParam);
        m_picture.reset();
        if (HighContrast()) {
            switch (message) {
            case WM_ERASEBKGND:
                return 1;
            case WM_PAINT:
                return onPaint();
            case WM_PRINTCLIENT:
                return onPrintClient(reinterpret_cast<HDC>(wParam));
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
            case WM_UPDATEUISTATE: {
                // The focus rectangle is drawn here too.
                const LRESULT result = NativeControl::handleMessage(message, wParam, lParam);
                redraw();
                return result;
            }
            default:
                break;
            }
        }
        return NativeControl::handleMessage(message, wParam, lParam);
    }

    // The strip on the button face, each tab framed in the button text's
    // colour, the selected one taller and open to its page; the frame
    // around the pages; the focus around the selected tab's caption.
    void paint(HDC dc, const RECT &client) override
    {
        fillBackground(dc, client);
        const COLORREF line = ColorRef(clBtnText);
        const auto fill = [dc](const RECT &r, COLORREF colour) {
            SetDCBrushColor(dc, colour);
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        };
        const int count = int(SendMessageW(handle(), TCM_GETITEMCOUNT, 0, 0));
        const int selected = int(SendMessageW(handle(), TCM_GETCURSEL, 0, 0));
        RECT first{};
        if (count <= 0 || !SendMessageW(handle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)))
            first = {};
        const RECT frame{client.left, first.bottom, client.right, client.bottom};
        fill({frame.left, frame.top, frame.right, frame.top + 1}, line);
        fill({frame.left, frame.top, frame.left + 1, frame.bottom}, line);
        fill({frame.right - 1, frame.top, frame.right, frame.bottom}, line);
        fill({frame.left, frame.bottom - 1, frame.right, frame.bottom}, line);

        const SavedDc saved(dc);
        SelectObject(dc, FontHandle(m_pages.controlFont()));
        for (int i = 0; i < count; ++i) {
            RECT tab{};
            if (!SendMessageW(handle(), TCM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&tab)))
                continue;
            if (i == selected)
                tab = {tab.left - 2, tab.top - 2, tab.right + 2, tab.bottom + 1};
            fill(tab, ColorRef(clBtnFace));
            fill({tab.left, tab.top, tab.right, tab.top + 1}, line);
            fill({tab.left, tab.top, tab.left + 1, tab.bottom}, line);
            fill({tab.right - 1, tab.top, tab.right, tab.bottom}, line);
            const String caption = tabCaption(i);
            RECT text = tab;
            DrawCaption(dc, caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, line);
            if (i == selected && GetFocus() == handle() &&
                !(SendMessageW(handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
                InflateRect(&text, -3, -3);
                DrawContrastFocus(dc, text);
            }
        }
    }

    bool reflected(UINT message, WPARAM, LPARAM lParam, LRESULT &result) override
    {
        if (message != WM_NOTIFY || reinterpret_cast<const NMHDR *>(lParam)->code != TCN_SELCHANGE)
            return false;
        m_pages.pageSelected(int(SendMessageW(handle(), TCM_GETCURSEL, 0, 0)));
        result = 0;
        return true;
    }

public:
    // The page's backdrop under visual styles: what the control draws where
    // `area` of the page is, copied from its picture. False when there is
    // no picture to copy from.
    bool copyBackdrop(HDC dc, HWND page, const RECT &area)
    {
        RECT client{};
        GetClientRect(handle(), &client);
        if (!m_picture.matches(client))
            render(client, client);
        if (!m_picture.dc())
            return false;
        POINT origin{0, 0};
        MapWindowPoints(page, handle(), &origin, 1);
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, m_picture.dc(),
               area.left + origin.x, area.top + origin.y, SRCCOPY);
        return true;
    }

private:
    // With visual styles the control paints into a picture of all of its
    // client area, pages' part too, which goes onto the screen from there,
    // and the pages copy their backdrop from it: a themed pane is slow to
    // draw, and asking the control for it again for each page drew it twice.
    LRESULT themedMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_ERASEBKGND:
            // Erased in the picture, as it is drawn.
            return 1;
        case WM_PAINT:
            return onThemedPaint();
        case WM_SIZE:
        case WM_SETFONT:
        case WM_THEMECHANGED:
        case WM_SYSCOLORCHANGE:
        case TCM_INSERTITEMW:
        case TCM_DELETEITEM:
        case TCM_SETITEMW:
            // The pane may stand elsewhere now: drawn anew when next asked.
            m_picture.reset();
            break;
        default:
            break;
        }
        return NativeControl::handleMessage(message, wParam, lParam);
    }

    LRESULT onThemedPaint()
    {
        PAINTSTRUCT ps;
        const HDC screen = BeginPaint(handle(), &ps);
        if (!screen)
            return 0;
        RECT client{};
        GetClientRect(handle(), &client);
        const RECT &dirty = ps.rcPaint;
        // A picture of another size is drawn whole, or the rest of it
        // would be whatever the new bitmap held.
        render(client, m_picture.matches(client) ? dirty : client);
        if (m_picture.dc())
            BitBlt(screen, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, m_picture.dc(),
                   dirty.left, dirty.top, SRCCOPY);
        else
            defaultHandling(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(screen), PRF_CLIENT);
        EndPaint(handle(), &ps);
        return 0;
    }

    // The control's own drawing of `area`, background first, into the
    // picture, made the client's size if it is not.
    void render(const RECT &client, const RECT &area)
    {
        if (!m_picture.matches(client) && !m_picture.make(handle(), client))
            return;
        const HDC dc = m_picture.dc();
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        defaultHandling(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        defaultHandling(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        RestoreDC(dc, saved);
    }

    // A bitmap the size of the client area, kept selected into its own DC.
    class Picture {
    public:
        HDC dc() const { return m_dc.get(); }
        bool matches(const RECT &client) const
        {
            return m_dc && m_size.cx == client.right && m_size.cy == client.bottom;
        }
        bool make(HWND window, const RECT &client)
        {
            reset();
            if (client.right <= 0 || client.bottom <= 0)
                return false;
            const WindowDc screen(window);
            UniqueDc dc(CreateCompatibleDC(screen.get()));
            UniqueBitmap bitmap(dc ? CreateCompatibleBitmap(screen.get(), client.right, client.bottom) : nullptr);
            if (!bitmap)
                return false;
            m_before = SelectObject(dc.get(), bitmap.get());
            m_bitmap = std::move(bitmap);
            m_dc = std::move(dc);
            m_size = {client.right, client.bottom};
            return true;
        }
        void reset()
        {
            if (m_dc)
                SelectObject(m_dc.get(), m_before);
            m_dc.reset();
            m_bitmap.reset();
            m_size = {};
        }
        ~Picture() { reset(); }

    private:
        UniqueBitmap m_bitmap;
        UniqueDc m_dc;
        HGDIOBJ m_before = nullptr;
        SIZE m_size{};
    };

    String tabCaption(int index) const
    {
        wchar_t text[256] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = int(std::size(text));
        if (!SendMessageW(handle(), TCM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item)))
            return {};
        return FromWide(item.pszText, wcsnlen(item.pszText, std::size(text)));
    }

    void turnPage(int step)
    {
        const int count = m_pages.pageCount();
        if (count == 0)
            return;
        m_pages.setActivePageIndex((m_pages.activePageIndex() + step + count) % count);
    }

    TPageControl &m_pages;
    Picture m_picture;
};

// A page shows the tab control's own page background with visual styles,
// its colour without and in high contrast.
class TabSheet final : public NativeControl<TNativeControl> {
public:
    explicit TabSheet(TTabSheet &page) : NativeControl(page)
    {
        create(PageClass, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (page.visible() ? WS_VISIBLE : 0),
               WS_EX_CONTROLPARENT, parentHandle(), page.caption(), startPlace());
        describe();
    }

    long accessibleRole() const override { return ROLE_SYSTEM_PROPERTYPAGE; }

    // A memo on the page of a shown window may still wait for its first
    // frame to be on the screen: it is made before the page shows.
    void visibleChanged() override
    {
        if (control().visible() && IsWindowVisible(GetAncestor(handle(), GA_ROOT)))
            MakeWaitingMemos(handle());
        NativeControl::visibleChanged();
    }

    void paintBackground(HDC dc, const RECT &area) override
    {
        // A themed page's backdrop is the tab control's pane where the page
        // is; in high contrast the page is the look's colour, as under a
        // contrast theme.
        if (VisualStyles() && !HighContrast())
            if (auto *pages = dynamic_cast<PageControl *>(parentWindow()); pages && pages->copyBackdrop(dc, handle(), area))
                return;
        fillBackground(dc, area);
    }
};

} // namespace
} // namespace win32

std::unique_ptr<TNativePageControl> native::MakePageControl(TPageControl &pages)
{
    return std::make_unique<win32::PageControl>(pages);
}

std::unique_ptr<TNativeControl> native::MakeTabSheet(TTabSheet &page)
{
    return std::make_unique<win32::TabSheet>(page);
}
