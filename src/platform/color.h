#pragma once

#include <cstdint>

// The desktop's colours, looked up when they are used.
enum class TSysColor {
    InfoBk,       // background of tooltips
    BtnFace,      // face of dialogs and buttons
    Window,       // background of text boxes
    WindowText,   // ordinary text
    BtnShadow,    // the dark edge of raised and sunken drawing
    BtnHighlight, // the light edge
    DkShadow,     // the darkest edge of a sunken box
    Highlight,    // background of selected items
    HighlightText, // text of selected items
    GrayText,     // disabled text
    BtnText,      // text on buttons
};

// A colour as the lesson names it: either a fixed RGB value or one of the
// desktop's system colours.
class TColor {
public:
    constexpr TColor() = default;

    static constexpr TColor fromRgb(int r, int g, int b)
    {
        return TColor(false, uint32_t(r & 0xff) << 16 | uint32_t(g & 0xff) << 8 | uint32_t(b & 0xff));
    }
    static constexpr TColor fromSystem(TSysColor color) { return TColor(true, uint32_t(color)); }

    constexpr bool isSystem() const { return m_system; }
    constexpr TSysColor system() const { return TSysColor(m_value); }
    // 0xRRGGBB of a fixed colour.
    constexpr uint32_t rgb() const { return m_value; }
    constexpr int red() const { return int(m_value >> 16 & 0xff); }
    constexpr int green() const { return int(m_value >> 8 & 0xff); }
    constexpr int blue() const { return int(m_value & 0xff); }

    friend constexpr bool operator==(TColor, TColor) = default;

private:
    constexpr TColor(bool system, uint32_t value) : m_system(system), m_value(value) {}

    bool m_system = false;
    uint32_t m_value = 0;
};

// Not RGB: that name is a macro of the Windows headers.
constexpr TColor Rgb(int r, int g, int b)
{
    return TColor::fromRgb(r, g, b);
}

// The fixed value a colour has on this desktop now.
TColor ResolveColor(TColor color);

inline constexpr TColor clWhite = Rgb(255, 255, 255);
inline constexpr TColor clBlack = Rgb(0, 0, 0);
inline constexpr TColor clYellow = Rgb(255, 255, 0);
inline constexpr TColor clGreen = Rgb(0, 128, 0);
inline constexpr TColor clMaroon = Rgb(128, 0, 0);
inline constexpr TColor clSilver = Rgb(192, 192, 192);
inline constexpr TColor clCream = Rgb(255, 251, 240);

inline constexpr TColor clInfoBk = TColor::fromSystem(TSysColor::InfoBk);
inline constexpr TColor clBtnFace = TColor::fromSystem(TSysColor::BtnFace);
inline constexpr TColor clWindow = TColor::fromSystem(TSysColor::Window);
inline constexpr TColor clWindowText = TColor::fromSystem(TSysColor::WindowText);
inline constexpr TColor clBtnShadow = TColor::fromSystem(TSysColor::BtnShadow);
inline constexpr TColor clBtnHighlight = TColor::fromSystem(TSysColor::BtnHighlight);
inline constexpr TColor cl3DDkShadow = TColor::fromSystem(TSysColor::DkShadow);
inline constexpr TColor clHighlight = TColor::fromSystem(TSysColor::Highlight);
inline constexpr TColor clHighlightText = TColor::fromSystem(TSysColor::HighlightText);
inline constexpr TColor clGrayText = TColor::fromSystem(TSysColor::GrayText);
inline constexpr TColor clBtnText = TColor::fromSystem(TSysColor::BtnText);
inline constexpr TColor clNavy = Rgb(0, 0, 128);

// The look the desktop asks for. In a high-contrast look a program draws in
// the system colours alone, and says by more than hue what its colours say.
enum class TContrast {
    Standard, // the program's own colours
    High,     // system colours, from the layer's high-contrast set
    System,   // system colours, the desktop's own (a contrast theme's)
};

// Asks for a high-contrast look whatever the desktop's setting.
void RequestHighContrast(bool on);
// The look in force: the desktop's contrast theme if it has one on, else the
// high-contrast look if it or the program asks for one.
TContrast Contrast();
inline bool HighContrast()
{
    return Contrast() != TContrast::Standard;
}
// Reads the desktop's setting again.
void RefreshContrast();

// The layer's high-contrast set: black on white, white on navy for a
// selection, a dark grey for disabled text.
TColor HighContrastColor(TSysColor color);
// The contrast ratio of two fixed colours, 1 to 21, as accessibility
// guidelines measure it from their relative luminance.
double ContrastRatio(TColor a, TColor b);
// Whether a desktop's system colours, as `system` gives them, keep every
// text at 4.5:1 and a selection at 3:1 against a window.
bool ReadableColorSet(TColor (*system)(TSysColor));
