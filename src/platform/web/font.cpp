#include "platform/font.h"

#include "platform/web/page.h"

#include <cmath>

namespace {

bool Monospaced(const String &face)
{
    return FontStandIns(face).back().find(u"Mono") != String::npos;
}

} // namespace

String TFont::dialogFace()
{
    return u"Tahoma";
}

// The faces the layout was drawn with keep their own spacing whatever face
// the browser finds, so every row stands where the layout puts it.
int TFont::textHeight() const
{
    const double spacing = DesignLineSpacing(name);
    return int(std::lround(height * (spacing > 0 ? spacing : 1.2)));
}

// The face and its stand-ins, in order, then the generic family: no font
// file is fetched.
std::string web::FontCss(const TFont &font)
{
    std::string css = font.bold ? "bold " : "";
    css += std::to_string(font.height) + "px/" + std::to_string(font.textHeight()) + "px ";
    for (const String &face : FontStandIns(font.name))
        css += "\"" + ToUtf8(face) + "\", ";
    return css + (Monospaced(font.name) ? "monospace" : "sans-serif");
}

std::string web::DecorationCss(const TFont &font)
{
    if (font.underline && font.strikeOut)
        return "underline line-through";
    return font.underline ? "underline" : font.strikeOut ? "line-through" : "";
}
