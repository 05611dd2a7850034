#include "platform/font.h"

#include <algorithm>

namespace {

// Face names are ASCII: folded without the locale's tables, which a program
// that reads no other text need not page in.
char16_t FoldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool SameFace(const String &a, const String &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

} // namespace

TStrings FontStandIns(const String &requested)
{
    if (SameFace(requested, u"Tahoma"))
        return {u"Tahoma", u"Liberation Sans", u"Arimo", u"Nimbus Sans", u"DejaVu Sans"};
    if (SameFace(requested, u"Courier New"))
        return {u"Courier New", u"Liberation Mono", u"Cousine", u"Nimbus Mono PS", u"DejaVu Sans Mono"};
    return {requested};
}

double DesignLineSpacing(const String &requested)
{
    if (SameFace(requested, u"Tahoma"))
        return (2049.0 + 423.0) / 2048.0;
    if (SameFace(requested, u"Courier New"))
        return (1705.0 + 615.0) / 2048.0;
    return 0.0;
}
