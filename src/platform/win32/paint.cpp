#include "platform/win32/paint.h"

#include "platform/win32/window.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace win32 {

namespace {

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF color)
{
    const RECT r{left, top, right, bottom};
    SetDCBrushColor(dc, color);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// One ring, one pixel wide: the top-left colour on the top and left, the
// bottom-right colour on the bottom and right, corners as the bevel draws them.
void DrawRing(HDC dc, const RECT &r, COLORREF topLeft, COLORREF bottomRight)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    FillSolid(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
    FillSolid(dc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
    FillSolid(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    FillSolid(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

} // namespace

void DrawRaisedBevel(HDC dc, const RECT &r)
{
    DrawRing(dc, r, ColorRef(clBtnHighlight), ColorRef(clBtnShadow));
}

void DrawSunkenEdge(HDC dc, const RECT &r)
{
    DrawRing(dc, r, ColorRef(clBtnShadow), ColorRef(clBtnHighlight));
    const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    DrawRing(dc, inner, ColorRef(cl3DDkShadow), ColorRef(clBtnFace));
}

RECT CaptionBounds(HDC dc, const String &text, const RECT &r)
{
    RECT bounds = r;
    if (text.empty())
        return bounds;
    // A face drawn bold or slanted by the system reaches past every advance.
    TEXTMETRICW metrics{};
    const int simulated = GetTextMetricsW(dc, &metrics) ? std::max(0, int(metrics.tmOverhang)) : 0;
    int left = 0, right = simulated;
    ABC widths{};
    if (GetCharABCWidthsW(dc, UINT(text.front()), UINT(text.front()), &widths))
        left = std::max(left, -widths.abcA);
    if (GetCharABCWidthsW(dc, UINT(text.back()), UINT(text.back()), &widths))
        right += std::max(0, -widths.abcC);
    bounds.left -= left;
    bounds.right += right;
    return bounds;
}

void DrawCaption(HDC dc, const String &text, const RECT &r, UINT format, COLORREF color)
{
    const SavedDc saved(dc);
    // DrawTextW places the text by its advances and, unless told not to,
    // cuts it off there. No clip from the ink either: what is painted can
    // reach a column past what the metrics say (Wine's monochrome glyphs
    // advance by their own hinting), so only the caller's clip bounds it.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    RECT at = r;
    DrawTextW(dc, Wide(text), int(text.size()), &at, format | DT_NOCLIP);
}

void DrawEmbossedText(HDC dc, const String &text, const RECT &r, UINT format)
{
    RECT below = r;
    OffsetRect(&below, 1, 1);
    DrawCaption(dc, text, below, format, ColorRef(clBtnHighlight));
    DrawCaption(dc, text, r, format, ColorRef(clBtnShadow));
}

void DrawContrastButtonFace(HDC dc, const RECT &r, bool enabled, bool pressed, bool isDefault)
{
    FillSolid(dc, r.left, r.top, r.right, r.bottom, ColorRef(clBtnFace));
    const COLORREF line = ColorRef(enabled ? clBtnText : clGrayText);
    RECT ring = r;
    for (int i = 0; i < (pressed || isDefault ? 2 : 1); ++i) {
        DrawRing(dc, ring, line, line);
        InflateRect(&ring, -1, -1);
    }
}

void DrawContrastFocus(HDC dc, const RECT &r)
{
    const COLORREF line = ColorRef(clBtnText);
    DrawRing(dc, r, line, line);
}

namespace {

// Nearest pixel, so no colour between the picture and its key appears.
std::vector<uint32_t> Resized(const std::vector<uint32_t> &pixels, int width, int height, int size)
{
    std::vector<uint32_t> out(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out[size_t(y) * size_t(size) + size_t(x)] =
                pixels[size_t(y * height / size) * size_t(width) + size_t(x * width / size)];
    return out;
}

} // namespace

KeyedGlyph KeyedGlyph::load(const String &name, int size)
{
    KeyedGlyph glyph;
    const UniqueBitmap source(static_cast<HBITMAP>(
        LoadImageW(Instance(), Wide(name), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!source)
        return glyph;
    BITMAP info{};
    if (!GetObjectW(source.get(), sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return glyph;
    int width = info.bmWidth, height = info.bmHeight;

    // The pixels top-down, 32 bits each, whatever the resource's depth.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    const WindowDc screen(nullptr);
    if (GetDIBits(screen.get(), source.get(), 0, UINT(height), pixels.data(), &format, DIB_RGB_COLORS) != height)
        return glyph;

    if (size > 0 && (width != size || height != size)) {
        pixels = Resized(pixels, width, height, size);
        width = height = size;
        format.bmiHeader.biWidth = width;
        format.bmiHeader.biHeight = -height;
    }
    const uint32_t key = pixels[size_t(height - 1) * size_t(width)] & 0xFFFFFF;
    // Rows of a monochrome bitmap are padded to 16 bits.
    const size_t stride = size_t((width + 15) / 16 * 2);
    std::vector<uint8_t> mask(stride * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t &pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
            if ((pixel & 0xFFFFFF) != key)
                continue;
            pixel = 0;
            mask[size_t(y) * stride + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
    }
    void *bits = nullptr;
    UniqueBitmap image(CreateDIBSection(screen.get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!image || !bits)
        return glyph;
    std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t *>(bits));
    GdiFlush();
    UniqueBitmap monochrome(CreateBitmap(width, height, 1, 1, mask.data()));
    if (!monochrome)
        return glyph;
    glyph.m_image = std::move(image);
    glyph.m_mask = std::move(monochrome);
    glyph.m_width = width;
    glyph.m_height = height;
    return glyph;
}

// The mask clears the picture's place, leaving the transparent pixels; the
// picture, black where transparent, is then or-ed in.
void KeyedGlyph::draw(HDC dc, int x, int y) const
{
    if (!m_image)
        return;
    const UniqueDc source(CreateCompatibleDC(dc));
    if (!source)
        return;
    const COLORREF background = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    {
        const Selected mask(source.get(), m_mask.get());
        BitBlt(dc, x, y, m_width, m_height, source.get(), 0, 0, SRCAND);
    }
    {
        const Selected image(source.get(), m_image.get());
        BitBlt(dc, x, y, m_width, m_height, source.get(), 0, 0, SRCPAINT);
    }
    SetBkColor(dc, background);
    SetTextColor(dc, text);
}

namespace {

// The bitmap before the DC, so the DC goes first and lets go of it.
struct SharedBuffer {
    UniqueBitmap bitmap;
    UniqueDc dc;
    int width = 0;
    int height = 0;
    bool busy = false;
};

SharedBuffer &Shared()
{
    static SharedBuffer buffer;
    return buffer;
}

} // namespace

PaintBuffer::PaintBuffer(HDC screen, int width, int height)
{
    SharedBuffer &shared = Shared();
    if (!shared.busy) {
        if (!shared.dc || width > shared.width || height > shared.height) {
            const int w = std::max(width, shared.width), h = std::max(height, shared.height);
            UniqueDc dc(CreateCompatibleDC(screen));
            UniqueBitmap bitmap(dc ? CreateCompatibleBitmap(screen, w, h) : nullptr);
            if (!bitmap)
                return;
            SelectObject(dc.get(), bitmap.get());
            // The DC goes first: the bitmap is selected into it.
            shared.dc = std::move(dc);
            shared.bitmap = std::move(bitmap);
            shared.width = w;
            shared.height = h;
        }
        shared.busy = true;
        m_shared = true;
        m_dc = shared.dc.get();
    } else {
        m_ownDc.reset(CreateCompatibleDC(screen));
        m_ownBitmap.reset(m_ownDc ? CreateCompatibleBitmap(screen, width, height) : nullptr);
        if (!m_ownBitmap)
            return;
        m_before = SelectObject(m_ownDc.get(), m_ownBitmap.get());
        m_dc = m_ownDc.get();
    }
    m_saved = SaveDC(m_dc);
}

PaintBuffer::~PaintBuffer()
{
    if (!m_dc)
        return;
    RestoreDC(m_dc, m_saved);
    if (m_shared)
        Shared().busy = false;
    else
        SelectObject(m_dc, m_before);
}

} // namespace win32
