#include "platform/win32/control.h"

#include "platform/win32/paint.h"

#include <uxtheme.h>

#include <algorithm>
#include <stdexcept>

namespace win32 {

bool VisualStyles()
{
    return IsAppThemed() && IsThemeActive();
}

// ---------------------------------------------------------- ControlWindow

ControlWindow *WindowOf(const TControl *control)
{
    return control && control->native() ? dynamic_cast<ControlWindow *>(control->native()) : nullptr;
}

ControlWindow *WindowOf(HWND window)
{
    return dynamic_cast<ControlWindow *>(Window::fromHandle(window));
}

ControlWindow *ControlWindow::parentWindow() const
{
    return WindowOf(m_control.parent());
}

HWND ControlWindow::parentHandle() const
{
    const Window *parent = parentWindow();
    return parent ? parent->handle() : nullptr;
}

namespace {

// Where a control's area begins in its window's client area, in the
// layout's pixels.
POINT LayoutOrigin(const TControl *control)
{
    POINT origin{0, 0};
    for (; control && control->parent(); control = control->parent()) {
        origin.x += control->left();
        origin.y += control->top();
    }
    return origin;
}

} // namespace

// Enlarged, each edge goes where the window's edge at that place goes, so
// neighbours meet without a gap whatever the rounding.
RECT ControlWindow::placeFor(const TRect &bounds) const
{
    TRect r = bounds;
    if (ScaleFactor() != 1.0) {
        const POINT origin = LayoutOrigin(m_control.parent());
        const int left = Scaled(origin.x + bounds.left), top = Scaled(origin.y + bounds.top);
        r = {left - Scaled(origin.x), top - Scaled(origin.y), Scaled(origin.x + bounds.right()) - left,
             Scaled(origin.y + bounds.bottom()) - top};
    }
    return {r.left, r.top, r.left + std::max(r.width, 0), r.top + std::max(r.height, 0)};
}

RECT ControlWindow::startPlace(bool fillParent)
{
    m_place = placeFor(m_control.bounds());
    if (fillParent && IsRectEmpty(&m_place) && !GetClientRect(parentHandle(), &m_place))
        SetRectEmpty(&m_place);
    m_at = m_place;
    return m_place;
}

bool ControlWindow::placesHeld() const
{
    const TControl *top = &m_control;
    while (top->parent())
        top = top->parent();
    const ControlWindow *form = WindowOf(top);
    return form && form->holdsPlaces();
}

void ControlWindow::moveTo(const RECT &r, UINT flags)
{
    if (EqualRect(&r, &m_at))
        return;
    m_at = r;
    SetWindowPos(handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Enlarged, the children follow: their edges are where the layout's are.
void ControlWindow::place(const TRect &bounds)
{
    m_place = placeFor(bounds);
    if (!placesHeld())
        moveTo(m_place, 0);
    if (ScaleFactor() != 1.0) {
        for (const TControl *child : m_control.controls())
            if (ControlWindow *window = WindowOf(child))
                window->place(child->bounds());
    }
}

// The form is not shown yet: nothing is drawn for the moves.
void ControlWindow::applyPlaces()
{
    for (const TControl *child : m_control.controls()) {
        if (ControlWindow *window = WindowOf(child); window && window->handle()) {
            window->moveTo(window->m_place, SWP_NOREDRAW | SWP_NOCOPYBITS);
            window->applyPlaces();
        }
    }
}

RECT ControlWindow::placedClient() const
{
    RECT client{};
    if (!EqualRect(&m_place, &m_at))
        client = {0, 0, m_place.right - m_place.left, m_place.bottom - m_place.top};
    else
        GetClientRect(handle(), &client);
    return client;
}

// The window redraws itself on WM_ENABLE: the system's controls do, and so
// do the layer's own. Asking again would paint it twice.
void ControlWindow::applyEnabled()
{
    EnableWindow(handle(), m_control.enabled());
}

void ControlWindow::applyVisible()
{
    ShowWindow(handle(), m_control.visible() ? SW_SHOWNA : SW_HIDE);
}

void ControlWindow::applyText()
{
    // The system tells a screen reader of the new name.
    SetWindowTextW(handle(), Wide(m_control.text()));
    redraw();
}

void ControlWindow::redraw() const
{
    InvalidateRect(handle(), nullptr, FALSE);
}

namespace {

// The layer's window at the top of `window`'s tree; null when it is another's.
ControlWindow *TopLevelOf(HWND window)
{
    return WindowOf(GetAncestor(window, GA_ROOT));
}

} // namespace

bool ControlWindow::holdsFocus() const
{
    const ControlWindow *top = TopLevelOf(handle());
    const HWND focus = top ? top->keptFocus() : GetFocus();
    return focus && (focus == handle() || IsChild(handle(), focus));
}

void ControlWindow::focusHere()
{
    if (ControlWindow *top = TopLevelOf(handle()))
        top->keepFocus(handle());
    else
        SetFocus(handle());
}

void ControlWindow::notifyAccessible(DWORD event) const
{
    NotifyWinEvent(event, handle(), OBJID_CLIENT, CHILDID_SELF);
}

bool ControlWindow::takesParentBackground() const
{
    return m_control.parentBackground() && VisualStyles();
}

COLORREF ControlWindow::backgroundColor() const
{
    return ColorRef(m_control.color());
}

void ControlWindow::paintBackground(HDC dc, const RECT &area)
{
    if (takesParentBackground())
        paintParentBackground(dc, area);
    else
        fillBackground(dc, area);
}

// The parent paints in its own coordinates, onto this window's DC.
void ControlWindow::paintParentBackground(HDC dc, const RECT &area)
{
    ControlWindow *parent = parentWindow();
    if (!parent) {
        SetDCBrushColor(dc, ColorRef(clBtnFace));
        FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        return;
    }
    POINT origin{0, 0};
    MapWindowPoints(handle(), parent->handle(), &origin, 1);
    POINT before{};
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &before);
    RECT inParent = area;
    OffsetRect(&inParent, origin.x, origin.y);
    parent->paintBackground(dc, inParent);
    SetViewportOrgEx(dc, before.x, before.y, nullptr);
}

void ControlWindow::fillBackground(HDC dc, const RECT &area)
{
    SetDCBrushColor(dc, backgroundColor());
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void ControlWindow::paint(HDC dc, const RECT &client)
{
    paintBackground(dc, client);
}

LRESULT ControlWindow::onPaint()
{
    PAINTSTRUCT ps;
    const HDC screen = BeginPaint(handle(), &ps);
    if (!screen)
        return 0;
    RECT client;
    GetClientRect(handle(), &client);
    // Only what shows: children cover the rest of the update (a window
    // wholly covered by its children paints nothing), and the buffer is no
    // larger than what shows.
    RECT shown{}, dirty = ps.rcPaint;
    const int kind = GetClipBox(screen, &shown);
    if (kind == NULLREGION || (kind != ERROR && !IntersectRect(&dirty, &ps.rcPaint, &shown)))
        SetRectEmpty(&dirty);
    // In bands of a few rows: the buffer is kept from one paint to the
    // next, and one the size of a large window would be that much memory
    // for good, for no fewer system calls.
    constexpr int BandRows = 64;
    const int width = dirty.right - dirty.left;
    for (int top = dirty.top; width > 0 && top < dirty.bottom; top += BandRows) {
        const RECT band{dirty.left, top, dirty.right, std::min<int>(top + BandRows, dirty.bottom)};
        const int height = band.bottom - band.top;
        const PaintBuffer buffer(screen, width, height);
        const HDC dc = buffer.dc();
        if (!dc) {
            paint(screen, client);
            paintParts(screen, dirty);
            break;
        }
        SetViewportOrgEx(dc, -band.left, -band.top, nullptr);
        IntersectClipRect(dc, band.left, band.top, band.right, band.bottom);
        paint(dc, client);
        paintParts(dc, band);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        BitBlt(screen, band.left, band.top, width, height, dc, 0, 0, SRCCOPY);
    }
    EndPaint(handle(), &ps);
    return 0;
}

LRESULT ControlWindow::onPrintClient(HDC dc)
{
    RECT client;
    GetClientRect(handle(), &client);
    paint(dc, client);
    paintParts(dc, client);
    return 0;
}

void ControlWindow::paintParts(HDC dc, const RECT &dirty)
{
    for (DrawnControl *part : m_parts) {
        if (!part->control().visible())
            continue;
        const RECT ink = part->inkArea();
        RECT overlap;
        if (!IntersectRect(&overlap, &ink, &dirty))
            continue;
        const SavedDc saved(dc);
        part->paint(dc);
    }
}

void ControlWindow::removePart(DrawnControl *part)
{
    std::erase(m_parts, part);
}

void ControlWindow::invalidate(const RECT &area) const
{
    if (!IsRectEmpty(&area))
        InvalidateRect(handle(), &area, FALSE);
}

// ----------------------------------------------------------- DrawnControl

namespace {
long nextPartId = 1;
}

DrawnControl::DrawnControl(TControl &control)
    : m_control(control), m_host(WindowOf(control.parent())), m_partId(nextPartId++)
{
    if (!m_host)
        throw std::logic_error("a drawn control needs a parent with a window");
    m_host->addPart(this);
}

DrawnControl::~DrawnControl()
{
    m_host->invalidate(m_painted);
    m_host->removePart(this);
}

// Each edge where the host's windows put the same edge of the layout, so a
// drawn control meets its neighbours as a window would.
RECT DrawnControl::area() const
{
    const POINT origin = LayoutOrigin(m_control.parent());
    const POINT host = LayoutOrigin(&m_host->control());
    const TRect &b = m_control.bounds();
    return {Scaled(origin.x + b.left) - Scaled(host.x), Scaled(origin.y + b.top) - Scaled(host.y),
            Scaled(origin.x + b.right()) - Scaled(host.x), Scaled(origin.y + b.bottom()) - Scaled(host.y)};
}

void DrawnControl::invalidate()
{
    const RECT now = inkArea();
    if (!EqualRect(&now, &m_painted))
        m_host->invalidate(m_painted);
    m_host->invalidate(now);
    m_painted = now;
}

void DrawnControl::notifyAccessible(DWORD event) const
{
    NotifyWinEvent(event, m_host->handle(), OBJID_CLIENT, m_partId);
}

bool HasFrame(HWND window)
{
    constexpr LONG_PTR FrameStyles = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL;
    constexpr LONG_PTR FrameExStyles = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;
    return (GetWindowLongPtrW(window, GWL_STYLE) & FrameStyles) ||
           (GetWindowLongPtrW(window, GWL_EXSTYLE) & FrameExStyles);
}

// The layer's own classes paint all of themselves, into a buffer; the
// system's controls paint as they do.
LRESULT ControlWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETOBJECT)
        return onGetObject(wParam, lParam);
    if (systemControl())
        return defaultHandling(message, wParam, lParam);
    switch (message) {
    case WM_NCPAINT:
        // A window without a frame has nothing outside its client area to
        // draw; the system's drawing of nothing is a round trip to the
        // window server under Wine, for every window as the form shows.
        if (!HasFrame(handle()))
            return 0;
        return defaultHandling(message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return onPaint();
    case WM_PRINTCLIENT:
        return onPrintClient(reinterpret_cast<HDC>(wParam));
    case WM_ENABLE:
        redraw();
        return 0;
    default:
        return defaultHandling(message, wParam, lParam);
    }
}

bool ControlWindow::dialogKey(const MSG &message)
{
    ControlWindow *top = TopLevelOf(handle());
    return top && top->tabKey(message);
}

} // namespace win32
