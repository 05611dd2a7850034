#include "platform/bitbtn.h"

#include "platform/web/control.h"

namespace {

// A real button: the page gives it the focus, Space and Enter, and its name
// and state for a screen reader. The picture stands left of the caption,
// 4 px apart, both centred; a disabled button keeps its picture's place
// empty so the caption does not move.
class WebBitBtn final : public WebControl<TNativeBitBtn> {
public:
    explicit WebBitBtn(TBitBtn &button) : WebControl(button, "button"), m_button(button)
    {
        web::Attribute(element(), "type", u"button");
        web::Attribute(element(), "class", u"bitbtn");
        m_glyph = page_make("img", element());
        web::Attribute(m_glyph, "alt", u"");
        web::Attribute(m_glyph, "width", u"24");
        web::Attribute(m_glyph, "height", u"24");
        m_caption = page_make("span", element());
        web::ListenTo(element(), "click", web::EventKind::Click);
        web::ListenTo(element(), "keydown", web::EventKind::Key, ArrowKeys);
        applyAppearance();
        applyEnabled();
    }

    void textChanged(const String &) override { page_text(m_caption, m_button.caption().c_str()); }
    void glyphChanged() override
    {
        page_picture(m_glyph, ToUtf8(m_button.glyph()).c_str(), web::ScaleFactor() > 1);
    }

    // As a click that the page queued, at once; nothing while disabled.
    void click() override
    {
        if (m_button.reachable())
            m_button.clicked();
    }

    void handle(web::EventKind kind, int detail) override
    {
        if (kind == web::EventKind::Click)
            click();
        else if (kind == web::EventKind::Key)
            m_button.neighbour(web::KeyOf(detail).key >= 2)->setFocus();
    }

protected:
    void appearance(web::Declarations &look) const override
    {
        WebElement::appearance(look);
        // Its face and its greyed caption are the button's own.
        look.set("background-color", "");
        look.set("color", "");
    }

    void applyEnabled() override
    {
        web::Property(element(), "disabled", !m_button.enabled());
        web::Style(m_glyph, "visibility", m_button.enabled() ? "visible" : "hidden");
    }

private:
    // Back two, then on two: the arrows walk the buttons of a toolbar.
    static constexpr const char *ArrowKeys = "ArrowLeft ArrowUp ArrowRight ArrowDown";

    TBitBtn &m_button;
    int m_glyph;
    int m_caption;
};

} // namespace

std::unique_ptr<TNativeBitBtn> native::MakeBitBtn(TBitBtn &button)
{
    return std::make_unique<WebBitBtn>(button);
}
