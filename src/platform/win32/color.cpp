#include "platform/color.h"

#include "platform/native.h"
#include "platform/win32/paint.h"

#include <utility>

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
    case TSysColor::Highlight:
        return COLOR_HIGHLIGHT;
    case TSysColor::HighlightText:
        return COLOR_HIGHLIGHTTEXT;
    case TSysColor::GrayText:
        return COLOR_GRAYTEXT;
    case TSysColor::BtnText:
        return COLOR_BTNTEXT;
    }
    return COLOR_WINDOWTEXT;
}

TColor SystemColor(TSysColor color)
{
    const COLORREF value = GetSysColor(SystemIndex(color));
    return Rgb(GetRValue(value), GetGValue(value), GetBValue(value));
}

bool ContrastThemeOn()
{
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0)
           && (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

// Whether the desktop's colours are a contrast scheme, set without the
// contrast theme's switch (by hand, or under Wine, which has no switch):
// every text at 7:1 against its ground, as Windows' contrast themes keep
// it. Readable alone is not enough: a standard desktop's colours are near
// 4.5:1 (Windows' own, white on its selection blue, miss it by a
// thousandth), and a look asked for as high contrast in them would be
// little more than the standard one.
bool ContrastScheme()
{
    using S = TSysColor;
    constexpr std::pair<S, S> texts[] = {
        {S::WindowText, S::Window}, {S::WindowText, S::BtnFace}, {S::BtnText, S::BtnFace},
        {S::HighlightText, S::Highlight}, {S::GrayText, S::Window}, {S::GrayText, S::BtnFace},
    };
    for (const auto &[text, ground] : texts)
        if (ContrastRatio(SystemColor(text), SystemColor(ground)) < 7)
            return false;
    return ReadableColorSet(SystemColor);
}

} // namespace

TColor ResolveColor(TColor color)
{
    if (!color.isSystem())
        return color;
    if (Contrast() == TContrast::High)
        return HighContrastColor(color.system());
    return SystemColor(color.system());
}

// Asked for by the program, the look keeps the desktop's own colours when
// they are a contrast scheme; else it is the layer's own.
TContrast native::DesktopContrast(bool requested)
{
    if (ContrastThemeOn())
        return TContrast::System;
    if (!requested)
        return TContrast::Standard;
    return ContrastScheme() ? TContrast::System : TContrast::High;
}

COLORREF win32::ColorRef(TColor color)
{
    const TColor value = ResolveColor(color);
    return RGB(value.red(), value.green(), value.blue());
}
