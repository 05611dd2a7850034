#include "platform/panel.h"

#include "platform/win32/control.h"
#include "platform/win32/paint.h"

#include <oleacc.h>

namespace win32 {
namespace {

// A panel paints itself: background, sunken edge, raised bevel and the
// caption centred on one line, cut off where the frame begins.
class Panel final : public NativeControl<TNativeControl> {
public:
    explicit Panel(TPanel &panel) : NativeControl(panel), m_panel(panel)
    {
        create(PanelClass, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT,
               parentHandle(), panel.caption(), startPlace());
        describe();
    }

    // Named by a label, the caption is the value of a read-only field.
    long accessibleRole() const override
    {
        if (m_panel.caption().empty())
            return 0;
        return m_panel.label() ? ROLE_SYSTEM_TEXT : ROLE_SYSTEM_STATICTEXT;
    }

protected:
    void paint(HDC dc, const RECT &client) override
    {
        paintBackground(dc, client);
        RECT frame = client;
        if (m_panel.sunkenEdge()) {
            DrawSunkenEdge(dc, frame);
            InflateRect(&frame, -2, -2);
        }
        if (m_panel.bevelOuter() == TBevel::Raised) {
            DrawRaisedBevel(dc, frame);
            InflateRect(&frame, -1, -1);
        }
        // Lines stay one pixel wide at any size; the band inside them grows.
        const int band = Scaled(m_panel.borderWidth());
        if (band > 0 && ColorRef(m_panel.borderColor()) != backgroundColor())
            paintBand(dc, frame, band);
        if (!m_panel.caption().empty()) {
            InflateRect(&frame, -band, -band);
            paintCaption(dc, frame);
        }
    }

private:
    void paintBand(HDC dc, const RECT &r, int width)
    {
        const SavedDc saved(dc);
        const RECT inside{r.left + width, r.top + width, r.right - width, r.bottom - width};
        if (inside.right > inside.left && inside.bottom > inside.top)
            ExcludeClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
        SetDCBrushColor(dc, ColorRef(m_panel.borderColor()));
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }

    void paintCaption(HDC dc, RECT r)
    {
        const SavedDc saved(dc);
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        SelectObject(dc, FontHandle(m_panel.controlFont()));
        SetTextColor(dc, ColorRef(m_panel.controlFont().color));
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, Wide(m_panel.caption()), int(m_panel.caption().size()), &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }

    TPanel &m_panel;
};

} // namespace
} // namespace win32

std::unique_ptr<TNativeControl> native::MakePanel(TPanel &panel)
{
    return std::make_unique<win32::Panel>(panel);
}
