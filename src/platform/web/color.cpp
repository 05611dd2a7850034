#include "platform/color.h"

#include "platform/native.h"
#include "platform/web/page.h"

#include <cstdio>

// A page has no desktop colours to ask for: these are a stock Windows
// desktop's, so that the lesson looks as it was drawn.
TColor ResolveColor(TColor color)
{
    if (!color.isSystem())
        return color;
    if (Contrast() == TContrast::High)
        return HighContrastColor(color.system());
    switch (color.system()) {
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

TContrast native::DesktopContrast(bool requested)
{
    return requested ? TContrast::High : TContrast::Standard;
}

std::string web::Css(TColor color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", unsigned(ResolveColor(color).rgb()));
    return text;
}
