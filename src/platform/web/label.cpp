#include "platform/label.h"

#include "platform/web/control.h"
#include "platform/web/paint.h"

namespace {

const char *TextAlign(TAlignment alignment)
{
    switch (alignment) {
    case TAlignment::Center:
        return "center";
    case TAlignment::Right:
        return "right";
    case TAlignment::Left:
        break;
    }
    return "left";
}

// A line of text at the top of its box, blanks kept. A screen reader reads
// it as text, disabled or not.
class WebLabel final : public WebControl<TNativeControl> {
public:
    explicit WebLabel(TLabel &label) : WebControl(label, "div"), m_label(label)
    {
        web::Style(element(), "white-space", "pre");
        applyAppearance();
    }

    void textChanged(const String &) override { showText(m_label.caption()); }
    void enabledChanged() override { applyAppearance(); }

protected:
    void appearance(web::Declarations &look) const override
    {
        WebElement::appearance(look);
        look.set("text-align", TextAlign(m_label.alignment()));
        // Disabled text is embossed, or flat in the disabled text colour in
        // a high-contrast look, where an edge of a lighter shade would
        // blur it.
        const bool disabled = !m_label.enabled();
        const bool embossed = disabled && !HighContrast();
        look.set("text-shadow", embossed ? web::EmbossedShadowCss() : "none");
        if (disabled)
            look.set("color", web::Css(embossed ? clBtnShadow : clGrayText));
    }

private:
    TLabel &m_label;
};

} // namespace

std::unique_ptr<TNativeControl> native::MakeLabel(TLabel &label)
{
    return std::make_unique<WebLabel>(label);
}
