/*
 * Checks the conversions between text and 32-bit integers and between UTF-16 and UTF-8, mostly by
 * tables that pair an input with its exact result. Integer parsing is first compared against one
 * sentinel fallback, then against several, which separates a parsed value from a returned
 * fallback; formatted numbers are then fed back through the parser. The encoding tables go from
 * text that survives both directions to broken input, which is checked one way only because
 * replacement loses the original. The main function at the end runs the registered cases.
 */
#define DOCTEST_CONFIG_IMPLEMENT
#include "testing.h"

#include "platform/convert.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// The program's "no value" sentinel, used as the fallback in the main table.
constexpr int32_t NoValue = -32001;
// The magnitude of this value is one more than Int32Max, so negating it does not fit in 32 bits.
// The rows for the smallest number and for -$80000000 depend on that edge.
constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();

// The NUL goes in after the string is built, because a string made from a bare literal ends at its
// first NUL. The position may equal the length: withNul(u"42", 2) puts the NUL behind both digits.
String withNul(String text, size_t position)
{
    return text.insert(position, 1, u'\0');
}

// "$" and the bits of `value` in lower-case hex, without leading zeros.
String hexText(int32_t value)
{
    // Eight characters are enough for 32 bits in hex. There is no room for a terminator and none
    // is written, so the end pointer alone marks where the digits stop.
    char digits[8];
    // The cast matters for negative values: to_chars would write a signed -1 as "-1", while the
    // unsigned bits give "ffffffff", which fills the buffer exactly.
    char *end = std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(value), 16).ptr;
    return u"$" + String(digits, end);
}

// One input for the parser with its result. The name only labels a failure and takes no part in
// the check.
struct TextRow {
    const char *name;
    String text;
    int32_t expected;
};

// The same text in both encodings.
struct EncodedRow {
    const char *name;
    String utf16;
    // A std::string carries its own length, so a row can hold a NUL in the middle or bytes that
    // are not valid UTF-8.
    std::string utf8;
};

} // namespace

// The rows fix the grammar: leading spaces, an optional sign, then decimal digits or a hex prefix
// with digits, and nothing after them. Decimal values must fit the signed range, while hex takes
// up to eight significant digits as a bit pattern. So $FFFFFFFF is -1, -$FFFFFFFF is 1, and
// -$80000000 wraps back to the smallest value.
TEST_CASE("StrToIntDef")
{
    // Some rows target one particular slip. 4294967338 is 2^32 + 42, so a parser that checks the
    // range only after wrapping would return 42, and the 300-digit rows overflow wider integers as
    // well. Leading zeros do not count towards the eight hex digits: 0x0000FFFFFFFF is -1, but
    // $100000000 is rejected.
    const TextRow rows[] = {
        // Decimal.
        {"zero", u"0", 0},
        {"plain", u"42", 42},
        {"plus sign", u"+42", 42},
        {"minus sign", u"-42", -42},
        {"minus zero", u"-0", 0},
        {"plus zero", u"+0", 0},
        {"leading zero is decimal", u"010", 10},
        {"many leading zeros", u"0000000000000000000042", 42},
        {"many leading zeros negative", u"-0000000000000000000042", -42},
        {"max", u"2147483647", Int32Max},
        {"plus max", u"+2147483647", Int32Max},
        {"min", u"-2147483648", Int32Min},
        {"min with leading zeros", u"-0000000002147483648", Int32Min},
        {"leading spaces", u"   42", 42},
        {"leading spaces before sign", u"  -7", -7},

        {"empty", String(), NoValue},
        {"spaces only", u"   ", NoValue},
        {"lone plus", u"+", NoValue},
        {"lone minus", u"-", NoValue},
        {"space after minus", u"- 42", NoValue},
        {"space after plus", u"+ 42", NoValue},
        {"trailing space", u"42 ", NoValue},
        {"inner space", u"4 2", NoValue},
        {"leading tab", u"\t42", NoValue},
        {"trailing tab", u"42\t", NoValue},
        {"leading newline", u"\n42", NoValue},
        {"leading no-break space", u"\u00A042", NoValue},
        {"leading ideographic space", u"\u300042", NoValue},
        {"double minus", u"--1", NoValue},
        {"plus minus", u"+-1", NoValue},
        {"minus plus", u"-+1", NoValue},
        {"max + 1", u"2147483648", NoValue},
        {"min - 1", u"-2147483649", NoValue},
        {"2^32", u"4294967296", NoValue},
        {"2^32 + 42 (wraps to 42 in 32 bits)", u"4294967338", NoValue},
        {"300 nines", String(300, u'9'), NoValue},
        {"300 digits negative", u"-1" + String(299, u'0'), NoValue},
        {"letter after digits", u"42a", NoValue},
        {"letter before digits", u"a42", NoValue},
        {"exponent", u"1e3", NoValue},
        {"decimal point", u"1.0", NoValue},
        {"thousands separator", u"1,000", NoValue},
        {"full-width digits", u"\uFF14\uFF12", NoValue},
        {"arabic-indic digits", u"\u0664\u0662", NoValue},
        {"cyrillic ze after digit", u"4\u0417", NoValue},
        {"cyrillic word", u"\u0441\u043E\u0440\u043E\u043A", NoValue},
        {"math digit (surrogate pair)", u"4\U0001D7D0", NoValue},
        {"lone high surrogate", String(1, char16_t(0xD800)), NoValue},
        {"nul inside", withNul(u"42", 1), NoValue},
        {"nul after", withNul(u"42", 2), NoValue},
        {"nul before", withNul(u"42", 0), NoValue},

        // Hexadecimal.
        {"$0", u"$0", 0},
        {"$1F", u"$1F", 31},
        {"$1f", u"$1f", 31},
        {"x1F", u"x1F", 31},
        {"X1F", u"X1F", 31},
        {"0x1F", u"0x1F", 31},
        {"0X1f", u"0X1f", 31},
        {"0x0", u"0x0", 0},
        {"all letter digits", u"$abcdef", 0xABCDEF},
        {"$FFFFFFFF", u"$FFFFFFFF", -1},
        {"$80000000", u"$80000000", Int32Min},
        {"$7FFFFFFF", u"$7FFFFFFF", Int32Max},
        {"0xDeadBeef", u"0xDeadBeef", static_cast<int>(0xDEADBEEFu - 0x100000000LL)},
        // $FFFF82FF is exactly -32001, the same value as the fallback: a valid
        // result that is indistinguishable here; the fallback case tells
        // the two apart.
        {"$FFFF82FF", u"$FFFF82FF", -32001},
        {"leading zeros then 1", u"$000000001", 1},
        {"leading zeros then 8 digits", u"0x0000FFFFFFFF", -1},
        {"-$1F", u"-$1F", -31},
        {"+$1F", u"+$1F", 31},
        {"-0x10", u"-0x10", -16},
        {"-$80000000 wraps", u"-$80000000", Int32Min},
        {"-$FFFFFFFF", u"-$FFFFFFFF", 1},
        {"-$7FFFFFFF", u"-$7FFFFFFF", -Int32Max},
        {"spaces before hex", u"  $10", 16},

        {"lone $", u"$", NoValue},
        {"lone x", u"x", NoValue},
        {"lone X", u"X", NoValue},
        {"0x", u"0x", NoValue},
        {"0X", u"0X", NoValue},
        {"-$", u"-$", NoValue},
        {"+0x", u"+0x", NoValue},
        {"$100000000", u"$100000000", NoValue},
        {"9 digits after leading zeros", u"$00123456789", NoValue},
        {"$-1", u"$-1", NoValue},
        {"$+1", u"$+1", NoValue},
        {"space after $", u"$ 1", NoValue},
        {"space after 0x", u"0x 1", NoValue},
        {"space between sign and $", u"- $1", NoValue},
        {"trailing space after hex", u"$1F ", NoValue},
        {"non-hex letter G", u"$1G", NoValue},
        {"non-hex letter g", u"0x1g", NoValue},
        {"double $", u"$$1", NoValue},
        {"0xx1", u"0xx1", NoValue},
        {"00x1", u"00x1", NoValue},
        {"1x1", u"1x1", NoValue},
        {"0$1", u"0$1", NoValue},
        {"hex suffix", u"1Fh", NoValue},
        {"full-width hex digit", u"$\uFF11", NoValue},
        {"cyrillic ha as prefix", u"\u04451F", NoValue},
        {"nul inside hex", withNul(u"$1F", 2), NoValue},
    };
    for (const TextRow &row : rows) {
        // The message lasts until the end of this pass of the loop, so a failure names its own row
        // only.
        INFO(row.name);
        CHECK_EQ(StrToIntDef(row.text, NoValue), row.expected);
    }
    // A view that points at no text at all reads as empty.
    CHECK_EQ(StrToIntDef(std::u16string_view(), NoValue), NoValue);
}

// A single fallback cannot show whether a result was parsed or handed back, so here invalid text
// is tried with several and valid text with one that differs from its value.
TEST_CASE("StrToIntDef returns the fallback unchanged")
{
    // The number in these rows is not compared with anything; the expected result is whichever
    // fallback was passed in.
    const TextRow invalid[] = {
        {"empty", String(), 0},
        {"lone minus", u"-", 0},
        {"trailing space", u"42 ", 0},
        {"out of range", u"2147483648", 0},
        {"lone $", u"$", 0},
        {"nine hex digits", u"$100000000", 0},
    };
    for (const TextRow &row : invalid) {
        // Zero and both limits are included so that a parser which treats one of them as a special
        // value fails.
        for (const int32_t fallback : {0, 17, Int32Min, Int32Max}) {
            INFO(row.name);
            CAPTURE(fallback);
            CHECK_EQ(StrToIntDef(row.text, fallback), fallback);
        }
    }
    // Valid text ignores the fallback, including text whose value equals NoValue.
    const struct {
        TextRow row;
        // Must differ from the row's expected value, or a wrongly rejected text would still pass.
        // For $FFFF82FF the fallback is 0 and the result has to be -32001.
        int32_t fallback;
    } valid[] = {
        {{"$FFFF82FF", u"$FFFF82FF", -32001}, 0},
        {{"-32001", u"-32001", -32001}, 0},
        {{"zero", u"0", 0}, 17},
    };
    for (const auto &entry : valid) {
        INFO(entry.row.name);
        CHECK_EQ(StrToIntDef(entry.row.text, entry.fallback), entry.row.expected);
    }
}

TEST_CASE("IntToStr")
{
    // The smallest value is the delicate row: its digits cannot be found by negating it in 32 bits
    // first.
    const struct {
        const char *name;
        int32_t value;
        String expected;
    } rows[] = {
        {"zero", 0, u"0"},
        {"positive", 42, u"42"},
        {"minus one", -1, u"-1"},
        {"max", Int32Max, u"2147483647"},
        {"min", Int32Min, u"-2147483648"},
    };
    for (const auto &row : rows) {
        INFO(row.name);
        CHECK_EQ(IntToStr(row.value), row.expected);
    }
}

TEST_CASE("IntToStr and StrToIntDef round trip")
{
    // The values sit where a digit count, a sign or a range changes, such as 9 and 10 or the
    // smallest number and its neighbour.
    for (const int32_t value : {0, 1, -1, 9, 10, -32001, 65535, 1000000007, Int32Max, Int32Min, Int32Min + 1}) {
        CAPTURE(value);
        // Flipping every bit leaves none the same: ~0 is -1, and ~Int32Max is Int32Min. A text the
        // parser rejects therefore cannot pass as a round trip.
        const int32_t fallback = ~value; // always differs from value
        CHECK_EQ(StrToIntDef(IntToStr(value), fallback), value);
        // Takes the bit pattern rather than the sign: -32001 becomes "$ffff82ff" and has to come
        // back as -32001.
        CHECK_EQ(StrToIntDef(hexText(value), fallback), value);
    }
}

// The rows stand on both sides of each change in encoded length, U+007F and U+0080, U+07FF and
// U+0800, U+FFFF and U+10000, and around the surrogate range. Some byte literals are split in two
// because a hex escape swallows every hex digit after it: without the break, "\x90" followed by 2
// would read as one escape.
TEST_CASE("UTF-16 and UTF-8")
{
    // Text that both encodings hold exactly: each way, and back again.
    const EncodedRow exact[] = {
        {"empty", u"", ""},
        {"ASCII", u"x := 42;", "x := 42;"},
        {"nul kept", String(u"a\0b", 3), std::string("a\0b", 3)},
        {"last of one byte", u"\u007F", "\x7F"},
        {"first of two bytes", u"\u0080", "\xC2\x80"},
        {"Cyrillic", u"Введите x: ", "\xD0\x92\xD0\xB2\xD0\xB5\xD0\xB4\xD0\xB8\xD1\x82\xD0\xB5 x: "},
        {"last of two bytes", u"\u07FF", "\xDF\xBF"},
        {"first of three bytes", u"\u0800", "\xE0\xA0\x80"},
        {"euro sign", u"\u20AC", "\xE2\x82\xAC"},
        {"last before the surrogates", u"\uD7FF", "\xED\x9F\xBF"},
        {"first after the surrogates", u"\uE000", "\xEE\x80\x80"},
        {"last of three bytes", u"\uFFFF", "\xEF\xBF\xBF"},
        {"first pair", u"\U00010000", "\xF0\x90\x80\x80"},
        {"math digit between digits", u"4\U0001D7D02", "4\xF0\x9D\x9F\x90" "2"},
        {"last character", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto &row : exact) {
        INFO(row.name);
        CHECK_EQ(ToUtf8(row.utf16), row.utf8);
        CHECK_EQ(FromUtf8(row.utf8), row.utf16);
    }
}

TEST_CASE("Unpaired surrogates become U+FFFD in UTF-8")
{
    // A high surrogate may only use up the next unit when that unit is a low one, so the letter A
    // after a lone high survives. In D800 D800 DC00 the first unit is replaced and the other two
    // form U+10000, the bytes F0 90 80 80.
    const EncodedRow rows[] = {
        {"lone high", String(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
        {"lone low", String(1, char16_t(0xDFFF)), "\xEF\xBF\xBD"},
        {"high at the end", u"a" + String(1, char16_t(0xDBFF)), "a\xEF\xBF\xBD"},
        {"high before a letter", String(1, char16_t(0xD800)) + u"A", "\xEF\xBF\xBD" "A"},
        {"low before high", String{char16_t(0xDC00), char16_t(0xD800)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"two highs, then a low", String{char16_t(0xD800), char16_t(0xD800), char16_t(0xDC00)},
         "\xEF\xBF\xBD\xF0\x90\x80\x80"},
    };
    for (const auto &row : rows) {
        INFO(row.name);
        CHECK_EQ(ToUtf8(row.utf16), row.utf8);
    }
}

TEST_CASE("Each byte that starts no character becomes one U+FFFD")
{
    // One replacement character, repeated in the rows as many times as there are bytes to reject.
    const String bad(1, u'\uFFFD');
    // Here the bytes are the input and the UTF-16 text is the result. After a bad byte, decoding
    // resumes at the very next byte, so the cut-short E2 82 gives two replacements, not one, and
    // the encoded surrogate ED A0 80 gives three. In FF E2 82 AC only the first byte is lost and
    // the euro sign is still read.
    const EncodedRow rows[] = {
        {"stray continuation", u"a" + bad + u"b", "a\x80" "b"},
        {"byte never used", bad + bad, "\xFF\xFE"},
        {"lead at the end", bad, "\xC2"},
        {"lead before a letter", bad + u"A", "\xC2" "A"},
        {"cut short", bad + bad, "\xE2\x82"},
        {"cut short before a letter", bad + bad + u"x", "\xE2\x82x"},
        {"pair cut short", bad + bad + bad, "\xF0\x9F\x98"},
        {"overlong two bytes", bad + bad, "\xC0\x80"},
        {"overlong two bytes, last", bad + bad, "\xC1\xBF"},
        {"overlong three bytes", bad + bad + bad, "\xE0\x80\xAF"},
        {"overlong four bytes", bad + bad + bad + bad, "\xF0\x8F\xBF\xBF"},
        {"encoded surrogate", bad + bad + bad, "\xED\xA0\x80"},
        {"beyond U+10FFFF", bad + bad + bad + bad, "\xF4\x90\x80\x80"},
        {"five bytes", bad + bad + bad + bad + bad, "\xF8\x88\x80\x80\x80"},
        {"good after bad", bad + u"\u20AC", "\xFF\xE2\x82\xAC"},
    };
    for (const auto &row : rows) {
        INFO(row.name);
        CHECK_EQ(FromUtf8(row.utf8), row.utf16);
    }
}

// DOCTEST_CONFIG_IMPLEMENT leaves main to the program; the runner's result becomes the exit
// status.
int main(int argc, char **argv)
{
    return testing::run(argc, argv);
}
