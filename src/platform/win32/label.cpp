#include "platform/label.h"

#include "platform/win32/control.h"
#include "platform/win32/paint.h"

#include <oleacc.h>

#include <optional>

namespace win32 {
namespace {

// A label has no window: it paints its caption on one line at its top, on
// its parent's surface, over the parent's painting or filled with its own
// colour. A screen reader reads it as a part of the parent's window.
class Label final : public TNativeControl, public DrawnControl {
public:
    explicit Label(TLabel &label) : DrawnControl(label), m_label(label) {}

    void boundsChanged(const TRect &) override { invalidate(); }
    void enabledChanged() override
    {
        invalidate();
        notifyAccessible(EVENT_OBJECT_STATECHANGE);
    }
    void visibleChanged() override
    {
        invalidate();
        notifyAccessible(m_label.visible() ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE);
    }
    // The lesson sets every row's colour at each step; only a row that looks
    // otherwise than before is painted again.
    void appearanceChanged() override
    {
        const Look now = look();
        if (m_look && *m_look == now)
            return;
        m_look = now;
        invalidate();
    }
    void textChanged(const String &) override
    {
        invalidate();
        notifyAccessible(EVENT_OBJECT_NAMECHANGE);
    }
    void descriptionChanged() override { notifyAccessible(EVENT_OBJECT_DESCRIPTIONCHANGE); }
    void selectedChanged() override
    {
        notifyAccessible(m_label.selected() ? EVENT_OBJECT_SELECTION : EVENT_OBJECT_SELECTIONREMOVE);
        notifyAccessible(EVENT_OBJECT_STATECHANGE);
    }

    long accessibleRole() const override { return ROLE_SYSTEM_STATICTEXT; }

    // A round or slanted last letter reaches past the label; an embossed
    // caption's highlight copy lies a pixel right and below.
    RECT inkArea() const override
    {
        const RECT r = area();
        const String &text = m_label.caption();
        if (text.empty())
            return r;
        // Measured again only when what it depends on changed: a colour
        // changes far more often than the rest.
        TFont font = m_label.controlFont();
        font.color = {};
        if (m_inkFor && m_inkFor->text == text && m_inkFor->font == font && EqualRect(&m_inkFor->area, &r) &&
            m_inkFor->embossed == embossed())
            return m_inkFor->ink;
        m_inkFor = Ink{text, font, r, embossed(), measureInk(r)};
        return m_inkFor->ink;
    }

    void paint(HDC dc) override
    {
        const RECT r = area();
        SelectObject(dc, FontHandle(m_label.controlFont()));
        const RECT at = textPlace(dc, r);
        if (!m_label.transparent()) {
            SetDCBrushColor(dc, ColorRef(m_label.color()));
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        }
        const UINT format = DT_TOP | DT_SINGLELINE | DT_NOPREFIX | alignment();
        const String &text = m_label.caption();
        // Painted over the host's window, the text stays inside what the
        // label invalidates when it changes: its ink, as measured.
        RECT ink = CaptionBounds(dc, text, at);
        if (embossed()) {
            ink.right += 1;
            ink.bottom += 1;
        }
        IntersectClipRect(dc, ink.left, ink.top, ink.right, ink.bottom);
        if (m_label.enabled())
            DrawCaption(dc, text, at, format, ColorRef(m_label.controlFont().color));
        else if (embossed())
            DrawEmbossedText(dc, text, at, format);
        else
            DrawCaption(dc, text, at, format, ColorRef(clGrayText));
    }

private:
    // Disabled, as the desktop draws it: raised out of the face, or in high
    // contrast flat in the disabled text's colour, which keeps it readable.
    bool embossed() const { return !m_label.enabled() && !HighContrast(); }

    struct Look {
        TColor color;
        TFont font;
        bool transparent;
        TAlignment alignment;
        friend bool operator==(const Look &, const Look &) = default;
    };
    Look look() const
    {
        return {m_label.color(), m_label.controlFont(), m_label.transparent(), m_label.alignment()};
    }

    struct Ink {
        String text;
        TFont font;
        RECT area;
        bool embossed;
        RECT ink;
    };

    RECT measureInk(const RECT &r) const
    {
        const String &text = m_label.caption();
        const UniqueDc measure(CreateCompatibleDC(nullptr));
        if (!measure)
            return r;
        const Selected font(measure.get(), FontHandle(m_label.controlFont()));
        RECT ink = CaptionBounds(measure.get(), text, r);
        if (embossed()) {
            ink.right += 1;
            ink.bottom += 1;
        }
        UnionRect(&ink, &ink, &r);
        return ink;
    }

    // Where the text goes: the label's area, moved in by what its ink would
    // lose past the edge of the host's window, which cuts off all beyond it.
    RECT textPlace(HDC dc, const RECT &r) const
    {
        RECT at = r;
        RECT client;
        if (!GetClientRect(host()->handle(), &client))
            return at;
        const RECT ink = CaptionBounds(dc, m_label.caption(), r);
        const int extra = embossed() ? 1 : 0; // the highlight copy
        if (const int over = ink.right + extra - client.right; over > 0 && r.right <= client.right)
            OffsetRect(&at, -over, 0);
        else if (const int under = client.left - ink.left; under > 0 && r.left >= client.left)
            OffsetRect(&at, under, 0);
        return at;
    }

    UINT alignment() const
    {
        switch (m_label.alignment()) {
        case TAlignment::Center:
            return DT_CENTER;
        case TAlignment::Right:
            return DT_RIGHT;
        case TAlignment::Left:
            break;
        }
        return DT_LEFT;
    }

    TLabel &m_label;
    mutable std::optional<Ink> m_inkFor;
    std::optional<Look> m_look; // as last painted
};

} // namespace
} // namespace win32

std::unique_ptr<TNativeControl> native::MakeLabel(TLabel &label)
{
    return std::make_unique<win32::Label>(label);
}
