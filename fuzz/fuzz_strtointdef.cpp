// Differential fuzz target for StrToIntDef: every input is checked against a
// second reading of the same rules, written another way. A small state machine
// over the UTF-16 code units decides whether the text is a number and collects
// its sign and ASCII digits; std::from_chars then gives the value, so range and
// overflow come from the standard library instead of hand-written arithmetic.
//
// The bytes are read three ways: as UTF-8, as Latin-1 (each byte one code unit,
// so U+0080..U+00FF such as the no-break space turn up) and as raw little-endian
// UTF-16 code units (surrogates, full-width digits, anything). Each text is
// converted with two different fallbacks, so a valid number that happens to
// equal one fallback is still told apart from a rejected text.

#include "platform/convert.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

enum class State {
    Blanks,    // nothing but spaces so far
    Signed,    // just after "+" or "-"
    Zero,      // a "0" that may start "0x", or be the number zero
    Decimal,   // inside decimal digits
    HexPrefix, // after "$", "x", "X", "0x" or "0X": a hex digit must follow
    Hex,       // inside hex digits
    Invalid,
};

bool isAsciiDigit(char16_t c)
{
    return u'0' <= c && c <= u'9';
}

bool isAsciiHexDigit(char16_t c)
{
    return isAsciiDigit(c) || (u'a' <= c && c <= u'f') || (u'A' <= c && c <= u'F');
}

bool isHexMark(char16_t c)
{
    return c == u'$' || c == u'x' || c == u'X';
}

State step(State state, char16_t c, bool &negative, std::string &digits)
{
    switch (state) {
    case State::Blanks:
        if (c == u' ')
            return State::Blanks;
        if (c == u'+' || c == u'-') {
            negative = c == u'-';
            return State::Signed;
        }
        [[fallthrough]];
    case State::Signed:
        if (c == u'0') {
            digits = "0";
            return State::Zero;
        }
        if (isAsciiDigit(c)) {
            digits = std::string(1, char(c));
            return State::Decimal;
        }
        if (isHexMark(c))
            return State::HexPrefix;
        return State::Invalid;
    case State::Zero:
        if (c == u'x' || c == u'X') {
            digits.clear();
            return State::HexPrefix;
        }
        [[fallthrough]];
    case State::Decimal:
        if (!isAsciiDigit(c))
            return State::Invalid;
        digits += char(c);
        return State::Decimal;
    case State::HexPrefix:
    case State::Hex:
        if (!isAsciiHexDigit(c))
            return State::Invalid;
        digits += char(c);
        return State::Hex;
    case State::Invalid:
        break;
    }
    return State::Invalid;
}

std::optional<int32_t> reference(const String &text)
{
    State state = State::Blanks;
    bool negative = false;
    std::string digits;
    for (const char16_t c : text) {
        state = step(state, c, negative, digits);
        if (state == State::Invalid)
            return std::nullopt;
    }

    if (state == State::Zero || state == State::Decimal) {
        // from_chars takes a leading "-" and reports anything outside int32_t.
        const std::string number = (negative ? "-" : "") + digits;
        int32_t value = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value, 10);
        if (error != std::errc() || end != number.data() + number.size())
            return std::nullopt;
        return value;
    }
    if (state == State::Hex) {
        // Up to eight significant digits is exactly what fits in uint32_t.
        uint32_t bits = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        // Two's complement: the pattern as a signed value, negated modulo 2^32.
        const int64_t pattern = bits >= 0x80000000u ? int64_t(bits) - 0x100000000LL : int64_t(bits);
        int64_t value = negative ? -pattern : pattern;
        if (value > INT32_MAX)
            value -= 0x100000000LL;
        return int32_t(value);
    }
    return std::nullopt; // empty, spaces only, a sign or a prefix alone
}

void describe(const String &text)
{
    std::fprintf(stderr, "text (%zu code units):", text.size());
    for (const char16_t c : text)
        std::fprintf(stderr, " %04X", unsigned(c));
    std::fprintf(stderr, "\n");
}

void check(const String &text, const char *how)
{
    const std::optional<int32_t> expected = reference(text);
    for (const int32_t fallback : {int32_t(-32001), INT32_MIN}) {
        const int32_t got = StrToIntDef(text, fallback);
        const int32_t want = expected.value_or(fallback);
        if (got != want) {
            std::fprintf(stderr, "StrToIntDef differs from the reference on the input read as %s\n", how);
            describe(text);
            std::fprintf(stderr, "fallback %d: StrToIntDef gave %d, expected %d (%s)\n", fallback, got, want,
                         expected ? "valid" : "invalid");
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    check(FromUtf8(std::string(reinterpret_cast<const char *>(data), size)), "UTF-8");
    check(String(data, data + size), "Latin-1");

    // Set one by one, so a byte-order mark is a code unit like any other.
    String units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    check(units, "UTF-16");
    return 0;
}
