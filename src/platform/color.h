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
