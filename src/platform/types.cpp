/*
 * Converts text between UTF-16 and UTF-8 by way of single code points. Each direction decodes one
 * character, appends it in the other encoding and moves on by the units it used. Malformed input
 * never stops a conversion: U+FFFD takes its place.
 */
#include "platform/types.h"

#include <optional>

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool isHighSurrogate(char32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLowSurrogate(char32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For example, U+20AC becomes E2 82 AC.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

void appendUtf16(String &out, char32_t c)
{
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        // U+1F600 less 0x10000 is 0xF600: its upper ten bits give D83D, its lower ten DE00.
        out += char16_t(0xD800 + ((c - 0x10000) >> 10));
        out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// The character whose UTF-8 sequence starts at `at`, and its length; nullopt
// unless the sequence is complete, in its shortest form, at most U+10FFFF and
// not a surrogate.
struct Decoded {
    char32_t c;
    size_t length;
};

std::optional<Decoded> decodeUtf8(const std::string &text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return Decoded{lead, 1};
    size_t length = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Keeps the loop's reads inside the text; `at` must be below size(), or the subtraction wraps.
    if (text.size() - at < length)
        return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    // Indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes start from, so it is
    // refused.
    static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < shortest[length] || c > 0x10FFFF || isHighSurrogate(c) || isLowSurrogate(c))
        return std::nullopt;
    return Decoded{c, length};
}

} // namespace

std::string ToUtf8(const String &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        // A high surrogate at the very end has no partner to read and falls to the replacement
        // below.
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, isHighSurrogate(unit) || isLowSurrogate(unit) ? Replacement : unit);
        }
    }
    return out;
}

String FromUtf8(const std::string &text)
{
    String out;
    // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        // A byte that starts no valid sequence becomes one U+FFFD by itself,
        // so a stray byte never swallows the characters after it.
        const std::optional<Decoded> decoded = decodeUtf8(text, at);
        appendUtf16(out, decoded ? decoded->c : Replacement);
        // E2 82 41 thus gives two U+FFFD and then "A".
        at += decoded ? decoded->length : 1;
    }
    return out;
}
