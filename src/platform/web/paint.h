#pragma once

// Edges and embossed text, drawn by the page's own CSS.

#include "platform/color.h"

#include <string>
#include <vector>

namespace web {

// A one-pixel ring inside an element's edge: its top and left colour, then
// its bottom and right.
struct Ring {
    TColor topLeft;
    TColor bottomRight;
};

// Rings from the outside in, as one box-shadow.
std::string RingsCss(const std::vector<Ring> &rings);

// The desktop's raised bevel and sunken edge, as rings.
std::vector<Ring> RaisedBevel();
std::vector<Ring> SunkenEdge();

// Disabled text: shadow-coloured over a highlight copy one pixel to the
// right and below, as a text-shadow with its colour.
std::string EmbossedShadowCss();

} // namespace web
