/*
 * Decides which contrast setting is in force and measures whether colours can be told apart.
 * Contrast() asks the desktop once and keeps the answer until RequestHighContrast or
 * RefreshContrast drops it.
 */
#include "platform/color.h"

#include "platform/native.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

bool requestedHigh = false;
std::optional<TContrast> current; // read once, until the desktop says it changed

// Relative luminance as WCAG defines it, from 0 for black to 1 for white.
double Luminance(TColor color)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) + 0.0722 * channel(color.blue());
}

} // namespace

void RequestHighContrast(bool on)
{
    requestedHigh = on;
    // The kept answer was made with the old request, so the next Contrast() must ask again.
    current.reset();
}

TContrast Contrast()
{
    if (!current)
        current = native::DesktopContrast(requestedHigh);
    return *current;
}

void RefreshContrast()
{
    current.reset();
}

TColor HighContrastColor(TSysColor color)
{
    switch (color) {
    case TSysColor::WindowText:
    case TSysColor::BtnText:
    case TSysColor::BtnShadow:
    case TSysColor::DkShadow:
        return clBlack;
    case TSysColor::Highlight:
        return clNavy;
    case TSysColor::GrayText:
        return Rgb(96, 96, 96);
    case TSysColor::InfoBk:
    case TSysColor::BtnFace:
    case TSysColor::Window:
    case TSysColor::HighlightText:
    case TSysColor::BtnHighlight:
        return clWhite;
    }
    return clBlack;
}

double ContrastRatio(TColor a, TColor b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The order of the arguments does not matter, and 0.05 keeps the divisor above zero. Black on
    // white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool ReadableColorSet(TColor (*system)(TSysColor))
{
    using S = TSysColor;
    auto ratio = [&](S a, S b) { return ContrastRatio(system(a), system(b)); };
    // Text pairs need 4.5; the highlight against the window is an area, not text, and needs 3. One
    // failing pair rejects the set.
    return ratio(S::WindowText, S::Window) >= 4.5 && ratio(S::BtnText, S::BtnFace) >= 4.5
           && ratio(S::HighlightText, S::Highlight) >= 4.5 && ratio(S::GrayText, S::Window) >= 4.5
           && ratio(S::GrayText, S::BtnFace) >= 4.5 && ratio(S::Highlight, S::Window) >= 3;
}
