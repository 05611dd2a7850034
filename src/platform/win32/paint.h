#pragma once

// Colours, fonts and the drawing shared by the controls that paint themselves.

#include "platform/color.h"
#include "platform/font.h"
#include "platform/types.h"
#include "platform/win32/handles.h"

#include <windows.h>

namespace win32 {

// The colour as GDI takes it, system colours looked up now (color.cpp).
COLORREF ColorRef(TColor color);

// The font's handle, made once for each face, height, weight and character
// set, and kept (font.cpp).
HFONT FontHandle(const TFont &font);

// The 1 px raised bevel: highlight on the top and left, shadow on the
// bottom and right.
void DrawRaisedBevel(HDC dc, const RECT &r);
// The 2 px sunken edge: shadow and dark shadow above and left, highlight and
// face below and right.
void DrawSunkenEdge(HDC dc, const RECT &r);
// A caption on one line, placed in `r` by `format` (DT_* as DrawTextW takes
// them, without DT_CALCRECT) and drawn in `color` over what is there, in the
// font selected into `dc`. A round or slanted first or last letter reaches
// past the text's advance box: it is drawn whole, not cut off at `r`, nor
// anywhere but at the clip `dc` already has.
void DrawCaption(HDC dc, const String &text, const RECT &r, UINT format, COLORREF color);
// Where DrawCaption may paint: `r` widened on each side by as much as the
// text's first and last glyphs reach past their advances, in `dc`'s font.
RECT CaptionBounds(HDC dc, const String &text, const RECT &r);
// Text as a disabled label shows it: in the shadow colour over a copy in the
// highlight colour one pixel right and below.
void DrawEmbossedText(HDC dc, const String &text, const RECT &r, UINT format);

// A push button's face in high contrast, where the desktop's 3D shading
// would be lost: flat in the button face's colour, framed in the button
// text's colour, or the disabled text's when disabled; the frame twice as
// thick when pressed or when the button is the default one.
void DrawContrastButtonFace(HDC dc, const RECT &r, bool enabled, bool pressed, bool isDefault);
// A focus rectangle in high contrast: a solid line in the button text's
// colour, where the inverted dots of the usual one may vanish on a face of
// any colour but black or white.
void DrawContrastFocus(HDC dc, const RECT &r);

// A picture from a BITMAP resource whose bottom-left pixel's colour is
// transparent.
class KeyedGlyph {
public:
    // Nothing when there is no such resource. A picture of another size
    // than `size` is resized to it, pixel by pixel, so the transparent
    // colour stays exact.
    static KeyedGlyph load(const String &name, int size);

    explicit operator bool() const { return bool(m_image); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    void draw(HDC dc, int x, int y) const;

private:
    UniqueBitmap m_image; // the picture with its transparent pixels black
    UniqueBitmap m_mask;  // monochrome: 1 where the picture is transparent
    int m_width = 0;
    int m_height = 0;
};

// A memory DC to paint into before the screen is touched, so nothing
// flickers. Its bitmap is kept from one paint to the next and grows to the
// largest asked for: making one for each paint costs more than most paints.
// A paint inside another gets a bitmap of its own. The DC's settings are
// restored when it is let go; its pixels are whatever was there before.
class PaintBuffer {
public:
    PaintBuffer(HDC screen, int width, int height);
    ~PaintBuffer();
    PaintBuffer(const PaintBuffer &) = delete;
    PaintBuffer &operator=(const PaintBuffer &) = delete;

    // Null when no buffer could be made: paint straight onto the screen.
    HDC dc() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    int m_saved = 0;
    bool m_shared = false;
    UniqueDc m_ownDc;
    UniqueBitmap m_ownBitmap;
    HGDIOBJ m_before = nullptr;
};

} // namespace win32
