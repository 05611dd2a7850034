#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// A colour as the lesson names it: either a fixed RGB value or one of the
// desktop's system colours, looked up in the running palette when used.
class TColor {
public:
    constexpr TColor() = default;

    static constexpr TColor fromRgb(int r, int g, int b)
    {
        return TColor(false, uint32_t(r & 0xff) << 16 | uint32_t(g & 0xff) << 8 | uint32_t(b & 0xff));
    }
    static constexpr TColor fromRole(QPalette::ColorRole role) { return TColor(true, uint32_t(role)); }

    constexpr bool isSystem() const { return m_system; }
    QColor toQColor() const;

    friend constexpr bool operator==(TColor, TColor) = default;

private:
    constexpr TColor(bool system, uint32_t value) : m_system(system), m_value(value) {}

    bool m_system = false;
    uint32_t m_value = 0;
};

constexpr TColor RGB(int r, int g, int b) { return TColor::fromRgb(r, g, b); }

inline constexpr TColor clWhite = RGB(255, 255, 255);
inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clYellow = RGB(255, 255, 0);
inline constexpr TColor clGreen = RGB(0, 128, 0);
inline constexpr TColor clMaroon = RGB(128, 0, 0);
inline constexpr TColor clSilver = RGB(192, 192, 192);
inline constexpr TColor clCream = RGB(255, 251, 240);

inline constexpr TColor clInfoBk = TColor::fromRole(QPalette::ToolTipBase);
inline constexpr TColor clBtnFace = TColor::fromRole(QPalette::Button);
inline constexpr TColor clWindow = TColor::fromRole(QPalette::Base);
inline constexpr TColor clWindowText = TColor::fromRole(QPalette::WindowText);
inline constexpr TColor clBtnShadow = TColor::fromRole(QPalette::Dark);
inline constexpr TColor clBtnHighlight = TColor::fromRole(QPalette::Light);
