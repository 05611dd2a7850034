/*
 * Tests the conversions between text and 32-bit integers: tables of input and expected value drive
 * StrToIntDef and IntToStr, and a last test feeds the output of one into the other. Qt Test calls
 * each _data slot first, then runs the slot of the same name once per row, where QFETCH reads the
 * columns back by name. The main table expects a single sentinel for rejected text, so a second
 * table varies the fallback to tell a rejection from a parsed value that happens to equal it.
 */
#include "platform/convert.h"

#include <QTest>

#include <cstdint>
#include <limits>

namespace {

// The program's "no value" sentinel, used as the fallback in the main table.
constexpr int32_t NoValue = -32001;
constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();

// The position runs from 0 to the text's length, where the nul is appended. Beyond that,
// QString::insert would pad with spaces and the row would test something else.
QString withNul(const QString &text, qsizetype position)
{
    QString result = text;
    result.insert(position, QChar(u'\0'));
    return result;
}

} // namespace

// A data slot is tied to its test only by its name plus _data, so the two must be renamed
// together.
class TestConvert : public QObject
{
    Q_OBJECT

private slots:
    void strToIntDef_data();
    void strToIntDef();
    void fallbackReturnedUnchanged_data();
    void fallbackReturnedUnchanged();
    void intToStr_data();
    void intToStr();
    void roundTrip_data();
    void roundTrip();
};

void TestConvert::strToIntDef_data()
{
    // The column names and types must match the QFETCH calls in strToIntDef exactly; a mismatch
    // shows only when the test runs.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // Decimal.
    QTest::newRow("zero") << u"0"_qs << 0;
    QTest::newRow("plain") << u"42"_qs << 42;
    QTest::newRow("plus sign") << u"+42"_qs << 42;
    QTest::newRow("minus sign") << u"-42"_qs << -42;
    QTest::newRow("minus zero") << u"-0"_qs << 0;
    QTest::newRow("plus zero") << u"+0"_qs << 0;
    // The result is 10, not the 8 that an octal reading would give.
    QTest::newRow("leading zero is decimal") << u"010"_qs << 10;
    // Length alone is no reason to reject: these 22 digits still have the value 42.
    QTest::newRow("many leading zeros") << u"0000000000000000000042"_qs << 42;
    QTest::newRow("many leading zeros negative") << u"-0000000000000000000042"_qs << -42;
    QTest::newRow("max") << u"2147483647"_qs << Int32Max;
    QTest::newRow("plus max") << u"+2147483647"_qs << Int32Max;
    // The limit depends on the sign: 2147483648 is accepted after a minus and rejected without
    // one, so the magnitude does not fit a positive int32_t.
    QTest::newRow("min") << u"-2147483648"_qs << Int32Min;
    QTest::newRow("min with leading zeros") << u"-0000000002147483648"_qs << Int32Min;
    QTest::newRow("leading spaces") << u"   42"_qs << 42;
    QTest::newRow("leading spaces before sign") << u"  -7"_qs << -7;

    // From here to the hexadecimal rows, the text is no valid number and the fallback must come
    // back.
    QTest::newRow("empty") << QString() << NoValue;
    QTest::newRow("empty literal") << u""_qs << NoValue;
    QTest::newRow("spaces only") << u"   "_qs << NoValue;
    QTest::newRow("lone plus") << u"+"_qs << NoValue;
    QTest::newRow("lone minus") << u"-"_qs << NoValue;
    QTest::newRow("space after minus") << u"- 42"_qs << NoValue;
    QTest::newRow("space after plus") << u"+ 42"_qs << NoValue;
    // Only spaces at the front are skipped; one after the sign, between digits or at the end
    // rejects the whole text.
    QTest::newRow("trailing space") << u"42 "_qs << NoValue;
    QTest::newRow("inner space") << u"4 2"_qs << NoValue;
    QTest::newRow("leading tab") << u"\t42"_qs << NoValue;
    QTest::newRow("trailing tab") << u"42\t"_qs << NoValue;
    QTest::newRow("leading newline") << u"\n42"_qs << NoValue;
    QTest::newRow("leading no-break space") << u"\u00A042"_qs << NoValue;
    QTest::newRow("leading ideographic space") << u"\u300042"_qs << NoValue;
    QTest::newRow("double minus") << u"--1"_qs << NoValue;
    QTest::newRow("plus minus") << u"+-1"_qs << NoValue;
    QTest::newRow("minus plus") << u"-+1"_qs << NoValue;
    QTest::newRow("max + 1") << u"2147483648"_qs << NoValue;
    QTest::newRow("min - 1") << u"-2147483649"_qs << NoValue;
    QTest::newRow("2^32") << u"4294967296"_qs << NoValue;
    QTest::newRow("2^32 + 42 (wraps to 42 in 32 bits)") << u"4294967338"_qs << NoValue;
    // Too long for 64 bits as well. In the next row, 10 to the power 299 is a multiple of 2^64, so
    // an accumulator left to wrap would end at 0 and look like a valid result.
    QTest::newRow("300 nines") << QString(300, u'9') << NoValue;
    QTest::newRow("300 digits negative") << (u"-1"_qs + QString(299, u'0')) << NoValue;
    QTest::newRow("letter after digits") << u"42a"_qs << NoValue;
    QTest::newRow("letter before digits") << u"a42"_qs << NoValue;
    QTest::newRow("exponent") << u"1e3"_qs << NoValue;
    QTest::newRow("decimal point") << u"1.0"_qs << NoValue;
    QTest::newRow("thousands separator") << u"1,000"_qs << NoValue;
    // Only ASCII digits count, though Unicode classes these characters as decimal digits too.
    QTest::newRow("full-width digits") << u"\uFF14\uFF12"_qs << NoValue;
    QTest::newRow("arabic-indic digits") << u"\u0664\u0662"_qs << NoValue;
    QTest::newRow("cyrillic ze after digit") << u"4\u0417"_qs << NoValue;
    QTest::newRow("cyrillic word") << u"\u0441\u043E\u0440\u043E\u043A"_qs << NoValue;
    QTest::newRow("math digit (surrogate pair)") << u"4\U0001D7D0"_qs << NoValue;
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) << NoValue;
    // The text's full length counts: a parser that stopped at the nul would return 4 for this row
    // and 42 for the next.
    QTest::newRow("nul inside") << withNul(u"42"_qs, 1) << NoValue;
    QTest::newRow("nul after") << withNul(u"42"_qs, 2) << NoValue;
    QTest::newRow("nul before") << withNul(u"42"_qs, 0) << NoValue;

    // Hexadecimal.
    QTest::newRow("$0") << u"$0"_qs << 0;
    QTest::newRow("$1F") << u"$1F"_qs << 31;
    QTest::newRow("$1f") << u"$1f"_qs << 31;
    QTest::newRow("x1F") << u"x1F"_qs << 31;
    QTest::newRow("X1F") << u"X1F"_qs << 31;
    QTest::newRow("0x1F") << u"0x1F"_qs << 31;
    QTest::newRow("0X1f") << u"0X1f"_qs << 31;
    QTest::newRow("0x0") << u"0x0"_qs << 0;
    QTest::newRow("all letter digits") << u"$abcdef"_qs << 0xABCDEF;
    // Eight hex digits are taken as a 32-bit pattern, so values above $7FFFFFFF come out negative
    // instead of being rejected as their decimal forms are.
    QTest::newRow("$FFFFFFFF") << u"$FFFFFFFF"_qs << -1;
    QTest::newRow("$80000000") << u"$80000000"_qs << Int32Min;
    QTest::newRow("$7FFFFFFF") << u"$7FFFFFFF"_qs << Int32Max;
    // The subtraction is done in 64 bits and gives -559038737, which fits an int before the cast.
    QTest::newRow("0xDeadBeef") << u"0xDeadBeef"_qs << static_cast<int>(0xDEADBEEFu - 0x100000000LL);
    // $FFFF82FF is exactly -32001, the same value as the fallback: a valid
    // result that is indistinguishable here; fallbackReturnedUnchanged tells
    // the two apart.
    QTest::newRow("$FFFF82FF") << u"$FFFF82FF"_qs << -32001;
    QTest::newRow("leading zeros then 1") << u"$000000001"_qs << 1;
    // Leading zeros are not counted towards the eight digits: twelve are written here, eight are
    // significant.
    QTest::newRow("leading zeros then 8 digits") << u"0x0000FFFFFFFF"_qs << -1;
    QTest::newRow("-$1F") << u"-$1F"_qs << -31;
    QTest::newRow("+$1F") << u"+$1F"_qs << 31;
    QTest::newRow("-0x10") << u"-0x10"_qs << -16;
    // Negation works modulo 2^32: 0x100000000 - 0x80000000 is 0x80000000 again, the minimum. By
    // the same rule the next row turns -1 into 1.
    QTest::newRow("-$80000000 wraps") << u"-$80000000"_qs << Int32Min;
    QTest::newRow("-$FFFFFFFF") << u"-$FFFFFFFF"_qs << 1;
    QTest::newRow("-$7FFFFFFF") << u"-$7FFFFFFF"_qs << -Int32Max;
    QTest::newRow("spaces before hex") << u"  $10"_qs << 16;

    // A prefix needs at least one digit after it, with or without a sign before it.
    QTest::newRow("lone $") << u"$"_qs << NoValue;
    QTest::newRow("lone x") << u"x"_qs << NoValue;
    QTest::newRow("lone X") << u"X"_qs << NoValue;
    QTest::newRow("0x") << u"0x"_qs << NoValue;
    QTest::newRow("0X") << u"0X"_qs << NoValue;
    QTest::newRow("-$") << u"-$"_qs << NoValue;
    QTest::newRow("+0x") << u"+0x"_qs << NoValue;
    QTest::newRow("$100000000") << u"$100000000"_qs << NoValue;
    // Two zeros are dropped and nine significant digits remain, one too many.
    QTest::newRow("9 digits after leading zeros") << u"$00123456789"_qs << NoValue;
    QTest::newRow("$-1") << u"$-1"_qs << NoValue;
    QTest::newRow("$+1") << u"$+1"_qs << NoValue;
    QTest::newRow("space after $") << u"$ 1"_qs << NoValue;
    QTest::newRow("space after 0x") << u"0x 1"_qs << NoValue;
    QTest::newRow("space between sign and $") << u"- $1"_qs << NoValue;
    QTest::newRow("trailing space after hex") << u"$1F "_qs << NoValue;
    QTest::newRow("non-hex letter G") << u"$1G"_qs << NoValue;
    QTest::newRow("non-hex letter g") << u"0x1g"_qs << NoValue;
    QTest::newRow("double $") << u"$$1"_qs << NoValue;
    QTest::newRow("0xx1") << u"0xx1"_qs << NoValue;
    QTest::newRow("00x1") << u"00x1"_qs << NoValue;
    QTest::newRow("1x1") << u"1x1"_qs << NoValue;
    QTest::newRow("0$1") << u"0$1"_qs << NoValue;
    QTest::newRow("hex suffix") << u"1Fh"_qs << NoValue;
    QTest::newRow("full-width hex digit") << u"$\uFF11"_qs << NoValue;
    // The first letter is Cyrillic and only looks like the Latin x of the accepted x1F.
    QTest::newRow("cyrillic ha as prefix") << u"\u04451F"_qs << NoValue;
    QTest::newRow("nul inside hex") << withNul(u"$1F"_qs, 2) << NoValue;
}

void TestConvert::strToIntDef()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(StrToIntDef(text, NoValue), expected);
}

void TestConvert::fallbackReturnedUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<int>("expected");

    // One text for each of several reasons to reject, combined below with four fallbacks into 24
    // rows. Fallbacks 0, minimum and maximum would expose a parser that returned zero or clamped
    // to the range instead of passing the fallback through.
    const struct { const char *name; QString text; } invalid[] = {
        {"empty", QString()},
        {"lone minus", u"-"_qs},
        {"trailing space", u"42 "_qs},
        {"out of range", u"2147483648"_qs},
        {"lone $", u"$"_qs},
        {"nine hex digits", u"$100000000"_qs},
    };
    for (const auto &row : invalid) {
        // addRow formats the name, so every combination is reported under its own.
        QTest::addRow("%s, fallback 0", row.name) << row.text << 0 << 0;
        QTest::addRow("%s, fallback 17", row.name) << row.text << 17 << 17;
        QTest::addRow("%s, fallback min", row.name) << row.text << Int32Min << Int32Min;
        QTest::addRow("%s, fallback max", row.name) << row.text << Int32Max << Int32Max;
    }
    // Valid text ignores the fallback, including text whose value equals NoValue.
    QTest::newRow("$FFFF82FF, fallback 0") << u"$FFFF82FF"_qs << 0 << -32001;
    QTest::newRow("-32001, fallback 0") << u"-32001"_qs << 0 << -32001;
    QTest::newRow("zero, fallback 17") << u"0"_qs << 17 << 0;
}

void TestConvert::fallbackReturnedUnchanged()
{
    QFETCH(QString, text);
    QFETCH(int, fallback);
    QFETCH(int, expected);
    QCOMPARE(StrToIntDef(text, fallback), expected);
}

void TestConvert::intToStr_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0 << u"0"_qs;
    QTest::newRow("positive") << 42 << u"42"_qs;
    QTest::newRow("minus one") << -1 << u"-1"_qs;
    QTest::newRow("max") << Int32Max << u"2147483647"_qs;
    // The minimum has no positive counterpart in 32 bits, so negating it before writing the digits
    // would overflow.
    QTest::newRow("min") << Int32Min << u"-2147483648"_qs;
}

void TestConvert::intToStr()
{
    QFETCH(int, value);
    QFETCH(QString, expected);
    QCOMPARE(IntToStr(value), expected);
}

void TestConvert::roundTrip_data()
{
    QTest::addColumn<int>("value");

    // Covers both ends of the range, the step from one digit to two, and the sentinel's own value.
    for (int value : {0, 1, -1, 9, 10, -32001, 65535, 1000000007, Int32Max, Int32Min, Int32Min + 1})
        QTest::addRow("%d", value) << value;
}

void TestConvert::roundTrip()
{
    QFETCH(int, value);
    // For 0 this is -1 and for the minimum it is the maximum, so a rejected text can never pass as
    // a correct round trip.
    const int32_t fallback = ~value; // always differs from value
    QCOMPARE(StrToIntDef(IntToStr(value), fallback), value);
    // The cast yields the 32-bit pattern without a sign: -1 becomes $ffffffff, which must parse
    // back to -1. The digits are lower case and at most eight.
    const QString hex = u"$"_qs + QString::number(static_cast<uint32_t>(value), 16);
    QCOMPARE(StrToIntDef(hex, fallback), value);
}

// Runs the tests without creating an application object. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestConvert)
#include "tst_convert.moc"
