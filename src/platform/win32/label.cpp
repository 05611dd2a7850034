#include "platform/label.h"

#include "platform/win32/control.h"
#include "platform/win32/paint.h"

namespace win32 {
namespace {

// A label paints its caption on one line at its top, over its parent's
// background (with visual styles) or filled.
class Label final : public NativeControl<TNativeControl> {
public:
    explicit Label(TLabel &label) : NativeControl(label), m_label(label)
    {
        create(LabelClass, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, parentHandle(), label.caption());
        describe();
    }

protected:
    // Without visual styles a transparent label is filled with its
    // parent's colour.
    COLORREF backgroundColor() const override
    {
        if (m_label.transparent() && m_label.parent())
            return ColorRef(m_label.parent()->color());
        return ColorRef(m_label.color());
    }

    void paint(HDC dc, const RECT &client) override
    {
        paintBackground(dc, client);
        const SavedDc saved(dc);
        SelectObject(dc, FontHandle(m_label.controlFont()));
        const UINT format = DT_TOP | DT_SINGLELINE | DT_NOPREFIX | alignment();
        const String &text = m_label.caption();
        if (!m_label.enabled()) {
            DrawEmbossedText(dc, text, client, format);
            return;
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorRef(m_label.controlFont().color));
        RECT r = client;
        DrawTextW(dc, Wide(text), int(text.size()), &r, format);
    }

private:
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
};

} // namespace
} // namespace win32

std::unique_ptr<TNativeControl> native::MakeLabel(TLabel &label)
{
    return std::make_unique<win32::Label>(label);
}
