/*
 * Shows a TMemo as a textarea element. The constructor sets the fixed styles once, then the look
 * and the options; after that, each change notice reads the memo's state afresh and sets it whole.
 * Styles, attributes and properties wait for the next FlushStyles.
 */
#include "platform/memo.h"

#include "platform/web/control.h"
#include "platform/web/paint.h"

namespace {

const char *Overflow(TScrollStyle bars, bool vertical)
{
    // Both counts for either axis, any other value only for its own: Vertical gives "scroll" for
    // overflow-y and "hidden" for overflow-x.
    const bool shown = bars == TScrollStyle::Both
                       || bars == (vertical ? TScrollStyle::Vertical : TScrollStyle::Horizontal);
    return shown ? "scroll" : "hidden";
}

// A text box with the desktop's sunken edge. Read-only text can still be
// selected and copied, and a screen reader reads it as multi-line text.
class WebMemo final : public WebControl<TNativeMemo> {
public:
    explicit WebMemo(TMemo &memo) : WebControl(memo, "textarea"), m_memo(memo)
    {
        web::Style(element(), "resize", "none");
        web::Style(element(), "border", "0");
        web::Style(element(), "outline", "none");
        web::Style(element(), "padding", "3px 2px 2px 3px");
        web::Attribute(element(), "aria-multiline", u"true");
        web::Attribute(element(), "spellcheck", u"false");
        // Virtual calls reach this class's appearance(), which adds the edge, only once the base
        // constructors are done.
        applyAppearance();
        optionsChanged();
    }

    void linesChanged(bool showEnd) override
    {
        showText(m_memo.text());
        // Asked for after the text is set, so that the end shown is that of the new lines.
        if (showEnd)
            web::ShowEnd(element());
    }

    void optionsChanged() override
    {
        web::Property(element(), "readOnly", m_memo.readOnly());
        web::Style(element(), "overflow-y", Overflow(m_memo.scrollBars(), true));
        web::Style(element(), "overflow-x", Overflow(m_memo.scrollBars(), false));
        web::Style(element(), "white-space", m_memo.wordWrap() ? "pre-wrap" : "pre");
        web::Attribute(element(), "wrap", m_memo.wordWrap() ? u"soft" : u"off");
    }

protected:
    void applyEnabled() override { web::Property(element(), "disabled", !m_memo.enabled()); }

    // The edge's shades are system colours, another set in another look.
    void appearance(web::Declarations &look) const override
    {
        WebElement::appearance(look);
        look.set("box-shadow", web::RingsCss(web::SunkenEdge()));
    }

private:
    TMemo &m_memo;
};

} // namespace

std::unique_ptr<TNativeMemo> native::MakeMemo(TMemo &memo)
{
    return std::make_unique<WebMemo>(memo);
}
