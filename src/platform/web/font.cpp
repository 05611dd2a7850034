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
// file is fetched. Every change of a control's look asks again, for one
// of a window's few fonts: the last few are kept.
std::string web::FontCss(const TFont &font)
{
    struct Known {
        String name;
        int height = 0;
        bool bold = false;
        std::string css;
    };
    static Known known[4];
    static unsigned next = 0;
    for (const Known &k : known) {
        if (k.height == font.height && k.bold == font.bold && k.name == font.name)
            return k.css;
    }
    std::string css = font.bold ? "bold " : "";
    css += std::to_string(font.height) + "px/" + std::to_string(font.textHeight()) + "px ";
    for (const String &face : FontStandIns(font.name))
        css += "\"" + ToUtf8(face) + "\", ";
    css += Monospaced(font.name) ? "monospace" : "sans-serif";
    known[next++ % 4] = {font.name, font.height, font.bold, css};
    return css;
}

std::string web::DecorationCss(const TFont &font)
{
    if (font.underline && font.strikeOut)
        return "underline line-through";
    return font.underline ? "underline" : font.strikeOut ? "line-through" : "";
}
