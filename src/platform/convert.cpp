#include "platform/convert.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

bool isDecimalDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Value of an ASCII hexadecimal digit, or -1 for any other character.
int hexDigitValue(char16_t c)
{
    if (isDecimalDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Length of the hexadecimal prefix ("$", "x", "X", "0x", "0X") at the start of
// `s`, or 0 when there is none. A lone "0" is a decimal digit, not a prefix.
size_t hexPrefixLength(std::u16string_view s)
{
    if (s.starts_with(u'$') || s.starts_with(u'x') || s.starts_with(u'X'))
        return 1;
    if (s.size() >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X'))
        return 2;
    return 0;
}

// Reads hex digits as a 32-bit pattern; leading zeros do not count towards the
// limit of eight digits.
std::optional<uint32_t> parseHexDigits(std::u16string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    uint32_t value = 0;
    int significantDigits = 0;
    for (const char16_t c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        if (value == 0 && digit == 0)
            continue;
        if (++significantDigits > 8)
            return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

// Reads decimal digits; the magnitude is accumulated in 64 bits and checked
// after every digit, so arbitrarily long input cannot overflow.
std::optional<int32_t> parseDecimalDigits(std::u16string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (const char16_t c : digits) {
        if (!isDecimalDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

int32_t StrToIntDef(std::u16string_view text, int32_t fallback)
{
    text.remove_prefix(std::min(text.find_first_not_of(u' '), text.size()));

    bool negative = false;
    if (text.starts_with(u'+') || text.starts_with(u'-')) {
        negative = text[0] == u'-';
        text.remove_prefix(1);
    }

    if (const size_t prefix = hexPrefixLength(text)) {
        const std::optional<uint32_t> bits = parseHexDigits(text.substr(prefix));
        if (!bits)
            return fallback;
        // Unsigned negation wraps, so -$80000000 stays INT_MIN without overflow.
        return static_cast<int32_t>(negative ? 0u - *bits : *bits);
    }
    return parseDecimalDigits(text, negative).value_or(fallback);
}

String IntToStr(int32_t value)
{
    // to_chars knows no locale: ASCII digits and '-'.
    char digits[12];
    char *end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return String(digits, end);
}
