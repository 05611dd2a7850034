#include "platform/panel.h"

#include "platform/web/control.h"
#include "platform/web/paint.h"

namespace {

// The frame is drawn in rings inside the edge; the caption stands centred
// on one line in what the frame leaves, cut off at both sides if too wide.
class WebPanel final : public WebControl<TNativeControl> {
public:
    explicit WebPanel(TPanel &panel) : WebControl(panel, "div"), m_panel(panel)
    {
        m_caption = page_make("span", element());
        web::Style(m_caption, "position", "absolute");
        web::Style(m_caption, "white-space", "pre");
        web::Style(m_caption, "display", "flex");
        web::Style(m_caption, "align-items", "center");
        web::Style(m_caption, "justify-content", "center");
        web::Style(m_caption, "overflow", "hidden");
        applyAppearance();
    }

    void textChanged(const String &) override
    {
        web::Text(m_caption, m_panel.caption());
        applyCaptionRole();
    }

    void boundsChanged(const TRect &bounds) override
    {
        WebControl::boundsChanged(bounds);
        placeCaption();
    }

protected:
    void applyAppearance() override
    {
        WebElement::applyAppearance();
        placeCaption();
    }

    void appearance(web::Declarations &look) const override
    {
        WebElement::appearance(look);
        std::vector<web::Ring> rings;
        if (m_panel.sunkenEdge())
            rings = web::SunkenEdge();
        if (m_panel.bevelOuter() == TBevel::Raised)
            rings.push_back(web::RaisedBevel().front());
        // The band inside the edge, in a colour of its own: a shadow as deep
        // as the edge and the band, under the edge's rings.
        const TColor band = m_panel.borderColor();
        const bool ownBand = m_panel.borderWidth() > 0 && band != m_panel.color();
        std::string shadows = web::RingsCss(rings);
        if (ownBand) {
            const std::string depth = std::to_string(int(rings.size()) + m_panel.borderWidth()) + "px";
            shadows = (rings.empty() ? "" : shadows + ", ") + "inset 0 0 0 " + depth + " " + web::Css(band);
        }
        look.set("box-shadow", std::move(shadows));
    }

    // A cell's sunken edge and band are its shape and its state: they keep
    // their system colours in a contrast theme.
    bool colorsSaySomething() const override
    {
        const bool ownFrame = m_panel.sunkenEdge() || (m_panel.borderWidth() > 0 && m_panel.borderColor() != m_panel.color());
        return WebElement::colorsSaySomething()
               || (ownFrame && m_panel.color().isSystem() && m_panel.borderColor().isSystem());
    }

private:
    void placeCaption()
    {
        const TRect area = m_panel.clientArea();
        web::Place(m_caption, area.left, area.top, area.width, area.height);
    }

    // A panel that shows a value is read as a group named by its label.
    void applyCaptionRole()
    {
        if (m_panel.accessibleRole() == TAccessibleRole::Default && !m_panel.caption().empty())
            web::Attribute(element(), "role", u"group");
    }

    TPanel &m_panel;
    int m_caption;
};

} // namespace

std::unique_ptr<TNativeControl> native::MakePanel(TPanel &panel)
{
    return std::make_unique<WebPanel>(panel);
}
