#include "platform/color.h"

#include "platform/win32/paint.h"

namespace {

int SystemIndex(TSysColor color)
{
    switch (color) {
    case TSysColor::InfoBk:
        return COLOR_INFOBK;
    case TSysColor::BtnFace:
        return COLOR_BTNFACE;
    case TSysColor::Window:
        return COLOR_WINDOW;
    case TSysColor::WindowText:
        return COLOR_WINDOWTEXT;
    case TSysColor::BtnShadow:
        return COLOR_BTNSHADOW;
    case TSysColor::BtnHighlight:
        return COLOR_BTNHIGHLIGHT;
    case TSysColor::DkShadow:
        return COLOR_3DDKSHADOW;
    }
    return COLOR_WINDOWTEXT;
}

} // namespace

TColor ResolveColor(TColor color)
{
    if (!color.isSystem())
        return color;
    const COLORREF value = GetSysColor(SystemIndex(color.system()));
    return Rgb(GetRValue(value), GetGValue(value), GetBValue(value));
}

COLORREF win32::ColorRef(TColor color)
{
    const TColor value = ResolveColor(color);
    return RGB(value.red(), value.green(), value.blue());
}
