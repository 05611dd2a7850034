#include "platform/color.h"

#include "platform/web/page.h"

#include <cstdio>

// A page has no desktop colours to ask for: these are a stock Windows
// desktop's, so that the lesson looks as it was drawn.
TColor ResolveColor(TColor color)
{
    if (!color.isSystem())
        return color;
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
    }
    return Rgb(0, 0, 0);
}

std::string web::Css(TColor color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", unsigned(ResolveColor(color).rgb()));
    return text;
}
