#pragma once

// The lesson window's pixels as painted, for the tests that look at them
// from inside the program under Wine: a 32-bit picture, a canvas to draw on
// with GDI and read back, where a control stands in the client area, a copy
// of a window's client area, and a picture saved as BMP.

#include "testing.h"

#include "platform/control.h"
#include "platform/win32/control.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace pixels {

// Pixels top-down, 0x00RRGGBB each, as a 32-bit DIB holds them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu; }
};

inline COLORREF AsColorRef(uint32_t pixel)
{
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

inline uint32_t AsPixel(COLORREF colour)
{
    return uint32_t(GetRValue(colour)) << 16 | uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
}

// "r,g,b", for messages.
inline std::string Rgb(uint32_t pixel)
{
    return std::to_string((pixel >> 16) & 0xFF) + "," + std::to_string((pixel >> 8) & 0xFF) + "," +
           std::to_string(pixel & 0xFF);
}

// A 32-bit DIB selected into a memory DC: drawn on with GDI, read back.
class Canvas {
public:
    Canvas(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc.reset(CreateCompatibleDC(nullptr));
        m_bitmap.reset(CreateDIBSection(m_dc.get(), &info, DIB_RGB_COLORS, &m_bits, nullptr, 0));
        REQUIRE(m_dc);
        REQUIRE(m_bitmap);
        m_old = SelectObject(m_dc.get(), m_bitmap.get());
    }
    ~Canvas() { SelectObject(m_dc.get(), m_old); }
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    HDC dc() const { return m_dc.get(); }

    void fill(uint32_t pixel)
    {
        const RECT all{0, 0, m_width, m_height};
        SetDCBrushColor(dc(), AsColorRef(pixel));
        FillRect(dc(), &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }

    Picture picture() const
    {
        GdiFlush();
        Picture p{m_width, m_height, std::vector<uint32_t>(size_t(m_width) * size_t(m_height))};
        std::memcpy(p.pixels.data(), m_bits, p.pixels.size() * sizeof(uint32_t));
        return p;
    }

private:
    int m_width;
    int m_height;
    win32::UniqueDc m_dc;
    win32::UniqueBitmap m_bitmap;
    void *m_bits = nullptr;
    HGDIOBJ m_old = nullptr;
};

// Where the control is in the window's client area, on the screen: each edge
// where the layout's edge goes when enlarged, as the windows are placed.
inline RECT AreaOf(const TControl *control)
{
    int x = 0, y = 0;
    for (const TControl *parent = control->parent(); parent && parent->parent(); parent = parent->parent()) {
        x += parent->left();
        y += parent->top();
    }
    const TRect &b = control->bounds();
    return {win32::Scaled(x + b.left), win32::Scaled(y + b.top), win32::Scaled(x + b.right()),
            win32::Scaled(y + b.bottom())};
}

// The client area of `window` as it is on the screen now. It must lie
// wholly on the screen: what lies off the screen is never painted, so it
// cannot be read back.
inline Picture Capture(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    POINT corners[2] = {{0, 0}, {client.right, client.bottom}};
    MapWindowPoints(window, nullptr, corners, 2);
    const bool onScreen = corners[0].x >= 0 && corners[0].y >= 0 && corners[1].x <= GetSystemMetrics(SM_CXSCREEN) &&
                          corners[1].y <= GetSystemMetrics(SM_CYSCREEN);
    REQUIRE_MESSAGE(onScreen, "the window's client area, ", corners[0].x, ",", corners[0].y, " to ", corners[1].x, ",",
                    corners[1].y, ", is not wholly on the ", GetSystemMetrics(SM_CXSCREEN), " x ",
                    GetSystemMetrics(SM_CYSCREEN), " screen");
    Canvas canvas(client.right, client.bottom);
    const win32::WindowDc screen(window);
    REQUIRE(BitBlt(canvas.dc(), 0, 0, client.right, client.bottom, screen.get(), 0, 0, SRCCOPY));
    return canvas.picture();
}

// 24 bits, bottom-up: what every viewer reads.
inline void SaveBmp(const Picture &shot, const RECT &area, const std::string &path)
{
    const int left = std::max(0, int(area.left)), top = std::max(0, int(area.top));
    const int width = std::min(shot.width, int(area.right)) - left, height = std::min(shot.height, int(area.bottom)) - top;
    if (width <= 0 || height <= 0)
        return;
    const int stride = (width * 3 + 3) / 4 * 4;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = DWORD(file.bfOffBits + size_t(stride) * size_t(height));
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    std::vector<unsigned char> rows(size_t(stride) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        unsigned char *row = &rows[size_t(height - 1 - y) * size_t(stride)];
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = shot.at(left + x, top + y);
            row[x * 3] = pixel & 0xFF;
            row[x * 3 + 1] = (pixel >> 8) & 0xFF;
            row[x * 3 + 2] = (pixel >> 16) & 0xFF;
        }
    }
    FILE *out = std::fopen(path.c_str(), "wb");
    REQUIRE_MESSAGE(out, "cannot write ", path);
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::fwrite(rows.data(), 1, rows.size(), out);
    std::fclose(out);
}

} // namespace pixels
