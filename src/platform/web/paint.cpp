#include "platform/web/paint.h"

#include "platform/web/page.h"

namespace web {

// Each ring is an inset shadow as thick as its depth; the ones above it in
// the list cover all of it but its innermost pixel.
std::string RingsCss(const std::vector<Ring> &rings)
{
    std::string css;
    int depth = 0;
    for (const Ring &ring : rings) {
        ++depth;
        const std::string d = std::to_string(depth) + "px";
        if (!css.empty())
            css += ", ";
        css += "inset " + d + " " + d + " 0 0 " + Css(ring.topLeft) + ", inset -" + d + " -" + d + " 0 0 "
               + Css(ring.bottomRight);
    }
    return css.empty() ? "none" : css;
}

std::vector<Ring> RaisedBevel()
{
    return {{clBtnHighlight, clBtnShadow}};
}

std::vector<Ring> SunkenEdge()
{
    return {{clBtnShadow, clBtnHighlight}, {cl3DDkShadow, clBtnFace}};
}

std::string EmbossedShadowCss()
{
    return "1px 1px 0 " + Css(clBtnHighlight);
}

} // namespace web
