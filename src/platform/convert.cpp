#include "platform/convert.h"

#include <QStringView>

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
qsizetype hexPrefixLength(QStringView s)
{
    if (s.startsWith(u'$') || s.startsWith(u'x') || s.startsWith(u'X'))
        return 1;
    if (s.size() >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X'))
        return 2;
    return 0;
}

// Reads hex digits as a 32-bit pattern; leading zeros do not count towards the
// limit of eight digits.
std::optional<uint32_t> parseHexDigits(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    uint32_t value = 0;
    int significantDigits = 0;
    for (QChar ch : digits) {
        const int digit = hexDigitValue(ch.unicode());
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
std::optional<int32_t> parseDecimalDigits(QStringView digits, bool negative)
{
    if (digits.isEmpty())
        return std::nullopt;
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (QChar ch : digits) {
        if (!isDecimalDigit(ch.unicode()))
            return std::nullopt;
        magnitude = magnitude * 10 + (ch.unicode() - u'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

int32_t StrToIntDef(const QString &text, int32_t fallback)
{
    QStringView s(text);
    qsizetype start = 0;
    while (start < s.size() && s[start] == u' ')
        ++start;
    s = s.sliced(start);

    bool negative = false;
    if (s.startsWith(u'+') || s.startsWith(u'-')) {
        negative = s[0] == u'-';
        s = s.sliced(1);
    }

    if (const qsizetype prefix = hexPrefixLength(s)) {
        const std::optional<uint32_t> bits = parseHexDigits(s.sliced(prefix));
        if (!bits)
            return fallback;
        // Unsigned negation wraps, so -$80000000 stays INT_MIN without overflow.
        return static_cast<int32_t>(negative ? 0u - *bits : *bits);
    }
    return parseDecimalDigits(s, negative).value_or(fallback);
}

QString IntToStr(int32_t value)
{
    // QString::number always uses the C locale: ASCII digits and '-'.
    return QString::number(value);
}
