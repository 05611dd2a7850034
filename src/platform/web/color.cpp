#include "platform/color.h"

#include "platform/native.h"
#include "platform/web/page.h"

#include <string>

namespace {

constexpr TSysColor SystemColors[] = {
    TSysColor::InfoBk,    TSysColor::BtnFace,   TSysColor::Window,        TSysColor::WindowText,
    TSysColor::BtnShadow, TSysColor::BtnHighlight, TSysColor::DkShadow,   TSysColor::Highlight,
    TSysColor::HighlightText, TSysColor::GrayText, TSysColor::BtnText,
};

// A page has no desktop colours to ask for: these are a stock Windows
// desktop's, so that the lesson looks as it was drawn.
TColor StockColor(TSysColor color)
{
    switch (color) {
    case TSysColor::InfoBk:
        return Rgb(255, 255, 225);
    case TSysColor::BtnFace:
        return Rgb(240, 240, 240);
    case TSysColor::Window:
        return Rgb(255, 255, 255);
    case TSysColor::WindowText:
        return Rgb(0, 0, 0);
    case TSysColor::BtnShadow:
        return Rgb(160, 160, 160);
    case TSysColor::BtnHighlight:
        return Rgb(255, 255, 255);
    case TSysColor::DkShadow:
        return Rgb(105, 105, 105);
    case TSysColor::Highlight:
        return Rgb(0, 120, 215);
    case TSysColor::HighlightText:
        return Rgb(255, 255, 255);
    case TSysColor::GrayText:
        return Rgb(109, 109, 109);
    case TSysColor::BtnText:
        return Rgb(0, 0, 0);
    }
    return Rgb(0, 0, 0);
}

// The browser's name for a system colour, which a contrast theme sets. The
// edges' shades have none of their own: they are the theme's control border
// and face.
const char *Keyword(TSysColor color)
{
    switch (color) {
    case TSysColor::InfoBk:
    case TSysColor::Window:
        return "Canvas";
    case TSysColor::WindowText:
        return "CanvasText";
    case TSysColor::BtnFace:
    case TSysColor::BtnHighlight:
        return "ButtonFace";
    case TSysColor::BtnShadow:
    case TSysColor::DkShadow:
        return "ButtonBorder";
    case TSysColor::Highlight:
        return "Highlight";
    case TSysColor::HighlightText:
        return "HighlightText";
    case TSysColor::GrayText:
        return "GrayText";
    case TSysColor::BtnText:
        return "ButtonText";
    }
    return "CanvasText";
}

// The CSS name of each system colour's variable on the page, which the
// page's own parts (tabs, buttons, dialogs) are drawn with in a high-contrast look.
const char *Variable(TSysColor color)
{
    switch (color) {
    case TSysColor::InfoBk:
        return "--sys-infobk";
    case TSysColor::BtnFace:
        return "--sys-btnface";
    case TSysColor::Window:
        return "--sys-window";
    case TSysColor::WindowText:
        return "--sys-windowtext";
    case TSysColor::BtnShadow:
        return "--sys-btnshadow";
    case TSysColor::BtnHighlight:
        return "--sys-btnhighlight";
    case TSysColor::DkShadow:
        return "--sys-dkshadow";
    case TSysColor::Highlight:
        return "--sys-highlight";
    case TSysColor::HighlightText:
        return "--sys-highlighttext";
    case TSysColor::GrayText:
        return "--sys-graytext";
    case TSysColor::BtnText:
        return "--sys-btntext";
    }
    return "--sys-windowtext";
}

TColor ResolveIn(TContrast look, TColor color)
{
    if (!color.isSystem())
        return color;
    switch (look) {
    case TContrast::High:
        return HighContrastColor(color.system());
    case TContrast::System:
        if (const int rgb = page_systemColor(Keyword(color.system())); rgb >= 0)
            return Rgb((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
        break;
    case TContrast::Standard:
        break;
    }
    return StockColor(color.system());
}

std::string CssIn(TContrast look, TColor color)
{
    if (color.isSystem() && look == TContrast::System)
        return Keyword(color.system());
    // By hand: snprintf would bring all of printf into the page.
    const unsigned rgb = unsigned(ResolveIn(look, color).rgb());
    std::string text = "#000000";
    for (int i = 6; i > 0; --i)
        text[size_t(i)] = "0123456789abcdef"[(rgb >> (4 * (6 - i))) & 15];
    return text;
}

// The look on the page itself, for what it draws by its own style sheet:
// the body says which look it is, and holds each system colour as a
// variable. The standard look sets none of them.
void ShowLook(TContrast look)
{
    const bool standard = look == TContrast::Standard;
    if (standard)
        web::RemoveAttribute(0, "data-contrast");
    else
        web::Attribute(0, "data-contrast", look == TContrast::High ? u"high" : u"system");
    for (TSysColor color : SystemColors)
        web::Style(0, Variable(color), standard ? "" : CssIn(look, TColor::fromSystem(color)));
}

} // namespace

TColor ResolveColor(TColor color)
{
    return ResolveIn(Contrast(), color);
}

// A contrast theme of the browser (forced colours) is the desktop's own;
// the browser asking for more contrast, or the address, asks for the
// layer's high-contrast look.
TContrast native::DesktopContrast(bool requested)
{
    TContrast look = TContrast::Standard;
    if (page_media("(forced-colors: active)"))
        look = TContrast::System;
    else if (requested || page_media("(prefers-contrast: more)"))
        look = TContrast::High;
    ShowLook(look);
    return look;
}

std::string web::Css(TColor color)
{
    return CssIn(Contrast(), color);
}
