// Random play: thousands of seeded sequences of what a user can do with the
// lesson window (the five buttons, timer ticks, the two pages, the close box,
// and all sorts of answers typed into the input dialog), each checked after
// every action against the rules the window keeps. A sequence that breaks a
// rule is shrunk to the shortest one that still breaks it and printed with its
// seed, so it can be replayed by hand.

#include "Unit1.h"

#include "dialogscript.h"
#include "lessontexts.h"
#include "platform/qt/widget.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace qt_texts;

namespace {

// A number the prompt refuses although it can be read, so typing it counts as giving no answer.
// "-32001" and "$FFFF82FF" both mean this value.
constexpr int32_t NoValue = -32001;
// Rows of the listing. Messages and the model's yellow row count them from 1, while ACodeString
// and rowText are indexed from 0, so row 5 is element 4.
constexpr int Rows = 10;

// What the cell of x holds whenever no number has been read in the current run.
const QString NoNumber = u"?!"_qs;

// ------------------------------------------------- the number a text means

// An independent reading of the conversion rules: leading spaces (U+0020
// only), at most one sign, then ASCII decimal digits within 32 bits, or a
// hexadecimal prefix ("$", "x", "X", "0x", "0X") with hex digits read as a
// 32-bit two's-complement pattern of at most eight significant digits, which
// a "-" negates; nothing after the digits.
std::optional<int32_t> meaning(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Tabs and no-break spaces are not skipped here. They reach the digit loops and make the text
    // invalid there, as "\t5" shows.
    while (i < n && text[i].unicode() == u' ')
        ++i;
    bool minus = false;
    if (i < n && (text[i].unicode() == u'+' || text[i].unicode() == u'-')) {
        minus = text[i].unicode() == u'-';
        ++i;
    }
    // Stays -1 for decimal text; otherwise it is the index just after the prefix. The second test
    // needs two characters, so a lone "0" falls through to the decimal reading.
    qsizetype hexFrom = -1;
    if (i < n && (text[i].unicode() == u'$' || text[i].unicode() == u'x' || text[i].unicode() == u'X'))
        hexFrom = i + 1;
    else if (i + 1 < n && text[i].unicode() == u'0' && (text[i + 1].unicode() == u'x' || text[i + 1].unicode() == u'X'))
        hexFrom = i + 2;

    if (hexFrom >= 0) {
        // A prefix alone, such as "$" or "-0x", is no number.
        if (hexFrom == n)
            return std::nullopt;
        uint64_t bits = 0;
        int significant = 0;
        for (qsizetype j = hexFrom; j < n; ++j) {
            const char16_t c = text[j].unicode();
            int digit = -1;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            if (digit < 0)
                return std::nullopt;
            // Leading zeros are not counted, so "$0000000000000063" is still 99. If all the digits
            // are zeros, bits stays 0 and the result is 0.
            if (significant == 0 && digit == 0)
                continue;
            // A ninth significant digit would need more than 32 bits. Stopping here also keeps
            // bits below 0x100000000, which the subtraction below relies on.
            if (++significant > 8)
                return std::nullopt;
            bits = bits * 16 + uint64_t(digit);
        }
        // The sign is applied by two's complement: "-$1F" gives 0x100000000 - 0x1F = 0xFFFFFFE1,
        // which is -31. For "-$0" the difference is 0x100000000, which the cast cuts to 0, and
        // "-$80000000" comes back as the smallest 32-bit number.
        const uint32_t pattern = minus ? uint32_t(0x100000000ULL - bits) : uint32_t(bits);
        return int32_t(pattern);
    }

    // Reached with nothing left to read: empty text, spaces alone, or a sign without digits.
    if (i == n)
        return std::nullopt;
    int64_t magnitude = 0;
    for (qsizetype j = i; j < n; ++j) {
        const char16_t c = text[j].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // Checked after each digit, so even forty digits cannot overflow the 64-bit sum. The bound
        // is one above the largest positive value because 2147483648 is still good with a minus
        // sign; the plus case is turned down after the loop.
        if (magnitude > 2147483648LL)
            return std::nullopt;
    }
    if (minus)
        return int32_t(-magnitude);
    if (magnitude > 2147483647LL)
        return std::nullopt;
    return int32_t(magnitude);
}

QString decimal(int64_t value)
{
    return QString::fromStdString(std::to_string(value));
}

// ------------------------------------------------------ what a user does

enum class Key { Ok, Enter, Cancel, Escape, Close };

// One round with the input dialog: the text typed, then the key or button that ends it.
struct Answer {
    QString text;
    Key key = Key::Ok;
};

// The prompt ends on OK or Enter with a number other than "no value".
bool accepted(const Answer &answer)
{
    if (answer.key != Key::Ok && answer.key != Key::Enter)
        return false;
    // A readable text is not enough: "$FFFF82FF" has a meaning, but it equals NoValue, so the
    // dialog is expected to open again.
    const std::optional<int32_t> value = meaning(answer.text);
    return value && *value != NoValue;
}

// The order matters: Generator::sequence() draws an index from its weights and casts it to Act, so
// a new action needs its weight at the same position.
enum class Act { Start, Next, Stop, Auto, Pause, Tick, FirstPage, SecondPage, CloseWindow };

struct Action {
    Act act = Act::Next;
    // The answers given, in turn, if this action opens the input dialog.
    std::vector<Answer> answers;
};

QString shown(const QString &text)
{
    QString out = u"\""_qs;
    for (QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c == u'\t')
            out += u"\\t"_qs;
        else if (c.isPrint() && c.unicode() != 0x00a0)
            out += c;
        else
            out += u"\\u"_qs + QString::number(c.unicode(), 16).rightJustified(4, u'0');
    }
    return out + u'"';
}

// The names used in the printed sequences, as a person replaying them would look for them.
QString keyName(Key key)
{
    switch (key) {
    case Key::Ok:
        return u"OK"_qs;
    case Key::Enter:
        return u"Enter"_qs;
    case Key::Cancel:
        return u"Cancel"_qs;
    case Key::Escape:
        return u"Esc"_qs;
    case Key::Close:
        return u"close box"_qs;
    }
    return {};
}

QString actName(Act act)
{
    switch (act) {
    case Act::Start:
        return u"Start"_qs;
    case Act::Next:
        return u"Next"_qs;
    case Act::Stop:
        return u"Stop"_qs;
    case Act::Auto:
        return u"Auto"_qs;
    case Act::Pause:
        return u"Pause"_qs;
    case Act::Tick:
        return u"timer tick"_qs;
    case Act::FirstPage:
        return u"page 1"_qs;
    case Act::SecondPage:
        return u"page 2"_qs;
    case Act::CloseWindow:
        return u"window close box"_qs;
    }
    return {};
}

// ----------------------------------------------------- random generation

class Generator {
public:
    // Keeps a reference, so the engine must outlive the generator. Every choice is drawn from it,
    // and the number and order of draws decide the sequence; an added or moved draw changes what a
    // given seed plays.
    explicit Generator(std::mt19937 &rng) : m_rng(rng) {}

    std::vector<Action> sequence()
    {
        // One weight for each Act, in enum order, 455 in all. Next and Tick have 120 each, about
        // 26 percent, so that runs often reach their end; the close box has 3, under 1 percent,
        // because it ends the sequence.
        static const std::array<int, 9> weights{60, 120, 20, 60, 40, 120, 16, 16, 3};
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        std::vector<Action> actions(size_t(between(1, 40)));
        for (Action &action : actions) {
            action.act = Act(pick(m_rng));
            // Whether these actions open the dialog depends on the state of play, which is not
            // known here, so both carry a full set of answers each time. Answers that no dialog
            // asks for stay unused.
            if (action.act == Act::Next || action.act == Act::Tick)
                action.answers = prompt();
        }
        return actions;
    }

private:
    // Both ends are included. The distribution is made anew for each draw, so no state is kept
    // outside the engine.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <class T, size_t N>
    const T &oneOf(const T (&items)[N])
    {
        // between() includes its upper end, hence N - 1.
        return items[size_t(between(0, int(N) - 1))];
    }

    // Tries until one is accepted; after five refused ones a valid number.
    std::vector<Answer> prompt()
    {
        // The list ends on its one accepted answer, with at most six refused ones before it.
        // Expected::step() and Player::answer() both count on this ending.
        std::vector<Answer> answers;
        // One weight for each Key, in enum order: 40 percent OK, 20 Enter, and 14, 13 and 13 for
        // the three ways of dismissing the dialog.
        static const std::array<int, 5> keyWeights{40, 20, 14, 13, 13};
        std::discrete_distribution<int> key(keyWeights.begin(), keyWeights.end());
        while (answers.size() < 6) {
            // Braces evaluate their items from left to right, so the text is drawn before the key
            // and a seed gives the same answer everywhere.
            Answer answer{chance(50) ? validText() : invalidText(), Key(key(m_rng))};
            answers.push_back(answer);
            // The outcome is judged by accepted(), not by which kind of text was drawn: a valid
            // number followed by Cancel is refused, and a junk text may happen to be a single
            // digit.
            if (accepted(answer))
                return answers;
        }
        Answer last;
        // Repeated because a random number can turn out to be NoValue, which is valid as text but
        // is not accepted.
        do
            last = {validText(), chance(50) ? Key::Ok : Key::Enter};
        while (!accepted(last));
        answers.push_back(last);
        return answers;
    }

    // Returns 64 bits so that the caller can negate the smallest 32-bit number without overflow.
    int64_t interestingNumber()
    {
        // Values next to a limit: both ends of the 32-bit range, the neighbours of NoValue, and
        // both sides of 10 and 99, where the verdict changes. The negative ones from -9 to -100
        // have the same digits but must be judged as not two-digit.
        static const int64_t edges[] = {2147483647, -2147483647 - 1LL, 0, 1, -1, 9, 10, 11, 98, 99, 100,
                                        -9, -10, -11, -99, -100, 2147483646, -2147483647, 32767, -32768,
                                        -32000, -32002, 65535};
        switch (between(0, 3)) {
        case 0:
            return oneOf(edges);
        case 1:
            return between(-200, 200);
        case 2:
            return between(0, 120);
        default:
            // Takes the 32 random bits as a signed number, so about half of these are negative.
            return int32_t(m_rng());
        }
    }

    // Half of the results are upper case; of the rest, some are mixed letter by letter, since hex
    // digits are read in either case.
    QString hexDigits(uint32_t bits)
    {
        QString digits = QString::number(bits, 16);
        if (chance(50))
            digits = digits.toUpper();
        else if (chance(30))
            for (QChar &c : digits)
                if (chance(50))
                    c = c.toUpper();
        // One draw after another: the order of operands is not fixed in C++.
        const int zeros = between(0, 3);
        // Up to three extra zeros in front of at most eight digits. The text stays valid because
        // leading zeros do not count towards the limit.
        return chance(30) ? QString(zeros, u'0') + digits : digits;
    }

    QString hexPrefix()
    {
        static const char16_t *const prefixes[] = {u"$", u"x", u"X", u"0x", u"0X"};
        return QString::fromUtf16(oneOf(prefixes));
    }

    QString validText()
    {
        // Forms the random branches seldom or never build: zero with a sign, the ends of the range
        // in both bases, long runs of zeros, and spaces before a sign.
        static const char16_t *const fixed[] = {u"$1F", u"0x1f", u"-$1F", u"$FFFFFFFF", u"-0", u"+0", u"  42",
                                                u"+7", u"00012", u"-2147483648", u"2147483647", u"$80000000",
                                                u"-$80000000", u"$7FFFFFFF", u"x0", u"$0000000000000063",
                                                u"-x63", u"0X0A", u"   -$a"};
        QString text;
        switch (between(0, 5)) {
        case 0:
            return QString::fromUtf16(oneOf(fixed));
        case 1:
        case 2:
        case 3: {
            const int64_t value = interestingNumber();
            // Only the magnitude is written here; the sign is put in front below. With 64 bits,
            // -2147483648 becomes 2147483648 without overflow.
            text = decimal(value < 0 ? -value : value);
            // Zeros go on first, then the sign, then the spaces. In another order the text would
            // be something like "00-5", which is not a number.
            if (chance(15))
                text.prepend(QString(between(1, 4), u'0'));
            if (value < 0)
                text.prepend(u'-');
            else if (chance(10))
                text.prepend(u'+');
            break;
        }
        default: {
            // The bits of an ordinary signed value are used half the time: -1 becomes ffffffff,
            // which must be read back as -1 and not as a large positive number.
            const uint32_t bits = chance(50) ? uint32_t(interestingNumber()) : uint32_t(m_rng());
            text = hexPrefix();
            text += hexDigits(bits);
            if (chance(20))
                text.prepend(chance(50) ? u'-' : u'+');
            break;
        }
        }
        // The spaces are added last so that they stand before the sign, the one place where they
        // are allowed.
        if (chance(20))
            text.prepend(QString(between(1, 5), u' '));
        return text;
    }

    // Printable ASCII with about 15 percent Cyrillic letters, mostly up to 12 characters long,
    // sometimes up to 255. A short one can be a number by chance, which the caller finds out
    // through accepted().
    QString junk()
    {
        QString text;
        const int length = between(1, chance(70) ? 12 : 255);
        for (int i = 0; i < length; ++i) {
            if (chance(15))
                text += QChar(char16_t(between(0x0410, 0x044f)));
            else
                text += QChar(char16_t(between(0x20, 0x7e)));
        }
        return text;
    }

    // Texts meant to be refused, for different reasons: wrong characters, things after the number,
    // too many digits, or a number equal to NoValue.
    QString invalidText()
    {
        // Near misses: digits of other scripts, a tab or a no-break space beside a digit, doubled
        // signs and prefixes, a sign after the prefix, one past each end of the range, and both
        // spellings of NoValue.
        static const char16_t *const fixed[] = {
            u"", u"abc", u"42 ", u"- 42", u"-32001", u"$FFFF82FF", u"2147483648", u"-2147483649", u"$", u"0x",
            u"+", u"-", u"１２", u"\t5", u"5\t", u"$123456789", u"0x1g", u"1e3", u"1.5", u"+-1", u"--1", u"$-1",
            u"0$1", u"1,000", u"\u0663", u"\u00a05", u"x", u"42x", u"Сорок два", u"привет", u"0xx1", u"$ 1",
            u"99999999999999999999", u"-0x", u"٤٢", u"0 x1", u"+$", u" ", u"     "};
        switch (between(0, 6)) {
        case 0:
        case 1:
        case 2:
            return QString::fromUtf16(oneOf(fixed));
        case 3:
            return junk();
        case 4: {
            static const char16_t *const words[] = {u"число", u"Двадцать", u"икс", u"ноль", u"сорок", u"Ё"};
            QString text = QString::fromUtf16(oneOf(words));
            if (chance(50))
                text += u' ' + QString::fromUtf16(oneOf(words));
            return text;
        }
        case 5:
            // A valid number with something after it or before its spaces.
            if (chance(50)) {
                // Drawn in a statement of its own, since the operands of + may be evaluated in
                // either order and the seed must give one fixed text. The closing dot makes the
                // result invalid whatever the two characters before it are.
                const QString number = validText();
                return number + QString::fromUtf16(oneOf(fixed)).left(2) + u'.';
            }
            return u"\u00a0"_qs + validText();
        default:
            // Too many digits, in either base.
            if (chance(50))
                return u"1"_qs + QString(between(10, 40), u'0');
            // Drawn first for the same reason: a fixed order of draws.
            const QString prefix = hexPrefix();
            // The "1" is followed by exactly eight digits, cut or padded with zeros as needed, so
            // there are always nine significant ones. Digits "1f" after "$" give "$10000001f".
            return prefix + u"1"_qs + hexDigits(m_rng()).right(8).rightJustified(8, u'0');
        }
    }

    std::mt19937 &m_rng;
};

// ------------------------------------------------- what the window should show

enum class Situation { Idle, Hand, Automatic, Other };

// Used in messages only; Situation::Other means that the buttons and Auto do not agree on any of
// the three.
QString situationName(Situation s)
{
    switch (s) {
    case Situation::Idle:
        return u"idle"_qs;
    case Situation::Hand:
        return u"hand stepping"_qs;
    case Situation::Automatic:
        return u"automatic stepping"_qs;
    case Situation::Other:
        break;
    }
    return u"none of the three"_qs;
}

// Known colours get a name and the others their hex value, with "system" in front when the colour
// is a system one, so that two colours which look the same on screen can still be told apart in a
// message.
QString colourName(TColor colour)
{
    struct Named {
        TColor colour;
        const char *name;
    };
    static const Named names[] = {
        {clWhite, "white"},   {clYellow, "yellow"}, {clGreen, "green"},          {clMaroon, "maroon"},
        {clBlack, "black"},   {clInfoBk, "clInfoBk"}, {ReadColour, "light orange"}, {clWindowText, "clWindowText"},
    };
    for (const Named &named : names)
        if (named.colour == colour)
            return QString::fromLatin1(named.name);
    return (colour.isSystem() ? u"system "_qs : QString()) + ToQColor(colour).name();
}

// The window as the program's rules say it should be.
struct Expected {
    Situation situation = Situation::Idle;
    // The step that the next click or tick will play, compared directly with the form's NextStep.
    // It takes the values 0, 1, 2, 10, 20 and 70.
    int32_t next = 0;
    // The row marked yellow, counted from 1; 0 means none.
    int yellow = 0;
    QString cell = NoNumber;
    TColor cellColour = clInfoBk;
    // The lines of the screen, oldest first. Starting a run replaces them, and stopping adds one.
    QStringList screen;
    std::array<TColor, Rows> rowText;
    bool timer = false;
    int page = 0;
    bool visible = true;
    int32_t x = 0;
    int dialogs = 0;  // the dialogs the last action should have opened

    // A fresh window has its row text in clWindowText, but stop() leaves it in clBlack, so the
    // model can tell a window that has never run from one that has.
    Expected() { rowText.fill(clWindowText); }

    // Plays the step in `next` and chooses the one to follow. For x = 42 a run goes 0, 1, 2, 10,
    // 70; for x = 7 it goes 0, 1, 2, 20, 70. Step 70 ends the run through stop(). The answers
    // matter in step 1 alone.
    void step(const std::vector<Answer> &answers)
    {
        switch (next) {
        case 0:
            yellow = 4;
            // Assigned, not appended: the lines of an earlier run disappear when a new one starts.
            screen = QStringList{Prompt};
            next = 1;
            break;
        case 1: {
            yellow = 5;
            const Answer *taken = nullptr;
            for (const Answer &answer : answers) {
                // Each answer, refused or accepted, means one dialog, and nothing after the
                // accepted one is counted. "abc", then "42" with OK gives two.
                ++dialogs;
                if (accepted(answer)) {
                    taken = &answer;
                    break;
                }
            }
            // Every scripted prompt ends on an accepted answer; without
            // one the dialog is answered "1" until it ends.
            const QString text = taken ? taken->text : u"1"_qs;
            // The value is there: the text was either accepted or is "1".
            x = *meaning(text);
            cell = decimal(x);
            cellColour = clYellow;
            // The screen repeats the text as it was typed, while the cell shows its value in
            // decimal. After "$1F" the prompt line ends in "$1F" and the cell reads 31.
            screen.last() += text;
            next = 2;
            break;
        }
        case 2: {
            yellow = 6;
            cellColour = ReadColour;
            // The sign counts: -42 has two digits but lies outside 10 to 99, so it takes the
            // branch to step 20.
            const bool twoDigit = x >= 10 && x <= 99;
            next = twoDigit ? 10 : 20;
            // Index 5 is row 6: green when the condition holds, maroon when it does not. The next
            // three rows get the same colours either way, and all of them stay until stop() turns
            // the rows black.
            rowText[5] = twoDigit ? clGreen : clMaroon;
            rowText[6] = clGreen;
            rowText[7] = clMaroon;
            rowText[8] = clMaroon;
            break;
        }
        case 10:
            yellow = 7;
            screen << TwoDigit;
            next = 70;
            break;
        case 20:
            yellow = 9;
            screen << NotTwoDigit;
            next = 70;
            break;
        // Returns at once, because stop() has already switched the timer off.
        case 70:
            stop();
            return;
        }
        // A tick switches the timer off before its step, and this switches it on again afterwards.
        // While the dialog is open in between, no tick may be pending, which Player::answer()
        // checks.
        if (situation == Situation::Automatic)
            timer = true;
    }

    // Shared by the Stop button and the last step, so a run ends in the same state whichever way
    // it ends. The row text becomes clBlack, and the next Start or Auto does not change it back.
    void stop()
    {
        timer = false;
        situation = Situation::Idle;
        next = 0;
        yellow = 0;
        cell = NoNumber;
        cellColour = clInfoBk;
        rowText.fill(clBlack);
        screen << Finished;
    }

    // Moves the model on by one action. A button that is disabled in the current situation changes
    // nothing, so clicking it is a test that the window ignores it.
    void perform(const Action &action)
    {
        dialogs = 0;
        switch (action.act) {
        case Act::Start:
            if (situation == Situation::Idle) {
                situation = Situation::Hand;
                next = 0;
                step({});
            }
            break;
        case Act::Auto:
            if (situation == Situation::Idle) {
                situation = Situation::Automatic;
                next = 0;
                step({});
                timer = true;
            }
            break;
        case Act::Next:
            if (situation == Situation::Hand)
                step(action.answers);
            break;
        case Act::Stop:
            if (situation != Situation::Idle)
                stop();
            break;
        // Switches between the two ways of stepping in the middle of a run. The step, the cell and
        // the screen are left as they are.
        case Act::Pause:
            if (situation == Situation::Automatic) {
                situation = Situation::Hand;
                timer = false;
            } else if (situation == Situation::Hand) {
                situation = Situation::Automatic;
                timer = true;
            }
            break;
        case Act::Tick:  // only played while the timer runs
            timer = false;
            step(action.answers);
            break;
        case Act::FirstPage:
            page = 0;
            break;
        case Act::SecondPage:
            page = 1;
            break;
        // Closing hides the window and nothing else; the run and its timer keep their state.
        case Act::CloseWindow:
            visible = false;
            break;
        }
    }
};

// The situation is read from the window itself, as an exact pattern of all five buttons together
// with Auto. One button out of place gives Other, which compare() reports as broken.
Situation situationOf(const TForm1 &form)
{
    // In this order: Start, Next, Stop, Auto, Pause.
    const std::array<bool, 5> on{form.bbStart->enabled(), form.bbNext->enabled(), form.bbStop->enabled(),
                                 form.bbAuto->enabled(), form.bbPauseAuto->enabled()};
    if (on == std::array<bool, 5>{true, false, false, true, false} && !form.Auto)
        return Situation::Idle;
    if (on == std::array<bool, 5>{false, true, true, false, true} && !form.Auto)
        return Situation::Hand;
    if (on == std::array<bool, 5>{false, false, true, false, true} && form.Auto)
        return Situation::Automatic;
    return Situation::Other;
}

// The whole visible state in one line, put beside the model's in a message so that the difference
// can be found by eye. Pages are counted from 1 here, though the index starts at 0.
QString describe(const TForm1 &form)
{
    QStringList buttons;
    const std::pair<TBitBtn *, const char *> all[] = {{form.bbStart, "Start"}, {form.bbNext, "Next"},
                                                      {form.bbStop, "Stop"},   {form.bbAuto, "Auto"},
                                                      {form.bbPauseAuto, "Pause"}};
    for (const auto &[button, name] : all)
        if (button->enabled())
            buttons << QString::fromLatin1(name);
    QStringList rows, text;
    for (const TLabel *row : form.ACodeString) {
        rows << colourName(row->color());
        text << colourName(row->controlFont().color);
    }
    QStringList screen;
    for (const String &line : form.mOut->lines())
        screen << shown(ToQString(line));
    return u"buttons ["_qs + buttons.join(u' ') + u"], Auto "_qs + (form.Auto ? u"true"_qs : u"false"_qs)
           + u", NextStep "_qs + decimal(form.NextStep) + u", timer "_qs
           + (form.Timer1->enabled() ? u"on"_qs : u"off"_qs) + (form.Timer1->running() ? u" running"_qs : QString())
           + u", cell "_qs + shown(ToQString(form.z_x->caption())) + u" on "_qs + colourName(form.z_x->color())
           + u", screen ["_qs + screen.join(u", "_qs) + u"], rows ["_qs + rows.join(u' ') + u"], row text ["_qs
           + text.join(u' ') + u"], page "_qs + decimal(form.PageControl1->activePageIndex() + 1)
           + (form.shown() ? u", shown"_qs : u", hidden"_qs);
}

QString describe(const Expected &e)
{
    QStringList text, screen;
    for (TColor colour : e.rowText)
        text << colourName(colour);
    for (const QString &line : e.screen)
        screen << shown(line);
    return situationName(e.situation) + u", NextStep "_qs + decimal(e.next) + u", timer "_qs
           + (e.timer ? u"on"_qs : u"off"_qs) + u", cell "_qs + shown(e.cell) + u" on "_qs + colourName(e.cellColour)
           + u", screen ["_qs + screen.join(u", "_qs) + u"], yellow row "_qs + decimal(e.yellow) + u", row text ["_qs
           + text.join(u' ') + u"], page "_qs + decimal(e.page + 1) + (e.visible ? u", shown"_qs : u", hidden"_qs);
}

// Looks for a modal window first, then for any visible dialog that is not modal. Returns null when
// none is open.
QWidget *openDialog()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(window) && window->isVisible())
            return window;
    return nullptr;
}

struct Broken {
    // A short fixed name: shrink() compares it to be sure that it still follows the same fault.
    // Numbers and texts that vary belong in `detail`.
    QString rule;  // which rule; sequences are shrunk while the same one breaks
    QString detail;
};

// Compares the window with what the rules say; the first rule broken, if any.
std::optional<Broken> compare(const TForm1 &form, const Expected &e)
{
    // Within each group the general rules come first, such as at most one yellow row, then the
    // exact value from the model. A fault is therefore named by the more basic rule it breaks.
    const Situation situation = situationOf(form);
    if (situation == Situation::Other || situation != e.situation)
        return Broken{u"buttons"_qs, u"the buttons and Auto show "_qs + situationName(situation)};

    static const int32_t steps[] = {0, 1, 2, 10, 20, 70};
    if (std::find(std::begin(steps), std::end(steps), form.NextStep) == std::end(steps))
        return Broken{u"NextStep"_qs, u"NextStep is "_qs + decimal(form.NextStep)};
    if (situation == Situation::Idle && form.NextStep != 0)
        return Broken{u"NextStep"_qs, u"NextStep is not 0 while idle"_qs};
    if (form.NextStep != e.next)
        return Broken{u"NextStep"_qs, u"NextStep is "_qs + decimal(form.NextStep)};

    // Checked before any row is read, since the loops below index all ten.
    if (form.ACodeString.size() != size_t(Rows))
        return Broken{u"rows"_qs, u"the listing has "_qs + decimal(int64_t(form.ACodeString.size())) + u" rows"_qs};
    int yellow = 0;
    for (int row = 1; row <= Rows; ++row) {
        const TColor colour = form.ACodeString[size_t(row - 1)]->color();
        if (colour == clYellow) {
            if (yellow)
                return Broken{u"rows"_qs, u"more than one row is yellow"_qs};
            yellow = row;
        } else if (colour != clWhite) {
            return Broken{u"rows"_qs, u"row "_qs + decimal(row) + u" is neither white nor yellow"_qs};
        }
    }
    // The rows that the steps can mark. Any other one is wrong whatever the model expects.
    if (yellow != 0 && yellow != 4 && yellow != 5 && yellow != 6 && yellow != 7 && yellow != 9)
        return Broken{u"rows"_qs, u"row "_qs + decimal(yellow) + u" is yellow"_qs};
    if (situation == Situation::Idle && yellow)
        return Broken{u"rows"_qs, u"a row is yellow while idle"_qs};
    if (yellow != e.yellow)
        return Broken{u"rows"_qs, u"row "_qs + decimal(yellow) + u" is the yellow one"_qs};

    for (int row = 1; row <= Rows; ++row)
        if (form.ACodeString[size_t(row - 1)]->controlFont().color != e.rowText[size_t(row - 1)])
            return Broken{u"row text"_qs, u"the text of row "_qs + decimal(row) + u" is "_qs
                                              + colourName(form.ACodeString[size_t(row - 1)]->controlFont().color)};

    const QString cell = ToQString(form.z_x->caption());
    const TColor cellColour = form.z_x->color();
    if (cellColour != clInfoBk && cellColour != clYellow && cellColour != ReadColour)
        return Broken{u"cell"_qs, u"the cell of x is "_qs + colourName(cellColour)};
    // Holds without the model: until step 1 has been played, x has no value to show.
    if ((situation == Situation::Idle || form.NextStep <= 1) && (cell != NoNumber || cellColour != clInfoBk))
        return Broken{u"cell"_qs, u"the cell of x is not \"?!\" on clInfoBk before x is read"_qs};
    if (cell != e.cell || cellColour != e.cellColour)
        return Broken{u"cell"_qs, u"the cell of x reads "_qs + shown(cell) + u" on "_qs + colourName(cellColour)};

    if (ToQStringList(form.mOut->lines()) != e.screen)
        return Broken{u"screen"_qs, u"the screen's lines differ"_qs};
    // The lines kept by mOut and the text in its editor are compared separately, because one could
    // be right while the other was not updated.
    const QString drawn = QtEditor(form.mOut)->toPlainText();
    if (drawn != e.screen.join(u'\n'))
        return Broken{u"screen"_qs, u"the screen shows "_qs + shown(drawn)};

    if (form.Timer1->enabled() != e.timer)
        return Broken{u"timer"_qs, u"the timer is "_qs + (form.Timer1->enabled() ? u"on"_qs : u"off"_qs)};
    // Enabled is the setting, running means that a tick is really on its way; the two must agree
    // after every action.
    if (form.Timer1->running() != form.Timer1->enabled())
        return Broken{u"timer"_qs, u"the timer is switched on but no tick is pending, or the other way"_qs};

    // Checks the sheets as well as the index. isHidden() is used because isVisible() would be
    // false for both sheets once the window itself is closed.
    if (form.PageControl1->activePageIndex() != e.page || QtWidget(form.TabSheet1)->isHidden() != (e.page != 0)
        || QtWidget(form.TabSheet2)->isHidden() != (e.page != 1))
        return Broken{u"page"_qs, u"page "_qs + decimal(form.PageControl1->activePageIndex() + 1) + u" shows"_qs};
    if (form.shown() != e.visible)
        return Broken{u"window"_qs, form.shown() ? u"the window is still shown"_qs : u"the window is hidden"_qs};

    // Every dialog must be gone by the time an action has ended.
    if (QWidget *dialog = openDialog())
        return Broken{u"dialog"_qs, u"a dialog stays open: "_qs + shown(dialog->windowTitle())};
    return std::nullopt;
}

// ----------------------------------------------------------------- playing

struct Totals {
    qint64 sequences = 0;
    qint64 actions = 0;
    // Counts every opening of the input dialog, while `prompts` counts the actions that asked for
    // x, however many tries they took.
    qint64 dialogs = 0;
    qint64 prompts = 0;
    qint64 verdicts = 0;
    qint64 closes = 0;

    // A new counter must be added here too, or it is lost when the results are summed.
    Totals &operator+=(const Totals &o)
    {
        sequences += o.sequences;
        actions += o.actions;
        dialogs += o.dialogs;
        prompts += o.prompts;
        verdicts += o.verdicts;
        closes += o.closes;
        return *this;
    }
};

QString totalsText(const Totals &t)
{
    return decimal(t.sequences) + u" sequences, "_qs + decimal(t.actions) + u" actions, "_qs + decimal(t.dialogs)
           + u" dialogs answered, "_qs + decimal(t.prompts) + u" numbers read, "_qs + decimal(t.verdicts)
           + u" verdicts, "_qs + decimal(t.closes) + u" windows closed"_qs;
}

// Plays sequences on fresh windows and answers every dialog that opens.
class Player : public QObject {
public:
    struct Result {
        std::optional<Broken> broken;
        // An index into the sequence. It equals the sequence's size if the fault showed after the
        // window was deleted.
        int at = -1;                    // the action after which it broke; -1: before the first
        // This and the next list have one entry for each action reached, skipped ticks included,
        // so that listing() can use the action's own index.
        std::vector<int> dialogsOpened;  // per action
        std::vector<int> dialogsExpected;
        Totals totals;
    };

    // The input dialog is answered through its own controls; any other
    // dialog that opens is caught by its showing.
    Player()
    {
        // A filter on the application sees the events of every object, so dialogs can be caught
        // without knowing who opens them.
        qApp->installEventFilter(this);
        SetPromptWatcher([this](TPromptAccess &prompt) { answer(prompt); });
    }
    ~Player() override
    {
        // The watcher holds `this`, so it must be cleared before the player is gone.
        SetPromptWatcher({});
        qApp->removeEventFilter(this);
    }

    // Named when the dialog never stops opening: the one fault that cannot
    // wait for the end of the action to be reported.
    QString context;

    // Plays one sequence on a window of its own and moves the model along with it. It stops at the
    // first broken rule or when the window is closed, and returns what broke and where.
    Result play(const std::vector<Action> &sequence)
    {
        Result result;
        result.totals.sequences = 1;
        m_problem.reset();
        m_form = new TForm1;
        m_form->show();
        Expected expected;
        // Checks the fresh window too. If this fails, `at` stays -1 and no action is played.
        result.broken = compare(*m_form, expected);
        for (size_t i = 0; i < sequence.size() && !result.broken; ++i) {
            const Action &action = sequence[i];
            // Points into the caller's sequence and is cleared after the loop, so a dialog that
            // opens later finds no answers.
            m_answers = &action.answers;
            m_nextAnswer = 0;
            // The first dialog of each action is expected to open with an empty box, whatever an
            // earlier one ended with.
            m_confirmed.clear();
            m_opened = 0;
            m_extra = 0;
            m_acting = actName(action.act);
            if (action.act == Act::Tick && !m_form->Timer1->running()) {
                result.dialogsOpened.push_back(0);
                result.dialogsExpected.push_back(0);
                continue;  // no tick comes while the timer is off
            }
            // Kept from before the move, because a verdict is counted by the change from step 10
            // or 20 to 70. Stop in step 10 leads to 0 instead and is not counted.
            const int32_t stepBefore = expected.next;
            expected.perform(action);
            perform(action.act);
            ++result.totals.actions;
            result.dialogsOpened.push_back(m_opened);
            result.dialogsExpected.push_back(expected.dialogs);
            result.totals.dialogs += m_opened;
            if (expected.dialogs)
                ++result.totals.prompts;
            if ((stepBefore == 10 || stepBefore == 20) && expected.next == 70)
                ++result.totals.verdicts;
            result.at = int(i);
            if (m_readAccessible)
                readAccessible(QAccessible::queryAccessibleInterface(QtWidget(m_form)));
            // Trouble noticed during the action comes first, since it lies nearer to the cause
            // than the state left afterwards; then the number of dialogs, then the window.
            if (m_problem)
                result.broken = m_problem;
            else if (m_opened != expected.dialogs)
                result.broken = Broken{u"dialogs"_qs, decimal(m_opened) + u" dialogs opened, not "_qs
                                                          + decimal(expected.dialogs)};
            else
                result.broken = compare(*m_form, expected);
            if (result.broken)
                result.broken->detail += u"\n  window:   "_qs + describe(*m_form) + u"\n  expected: "_qs
                                         + describe(expected);
            // No action follows a closed window; the rest of the sequence is left unplayed.
            if (action.act == Act::CloseWindow) {
                ++result.totals.closes;
                break;
            }
        }
        m_answers = nullptr;
        delete m_form;
        m_form = nullptr;
        // Lets queued events run, so that a dialog about to appear is caught by the checks below
        // and does not spill over into the next sequence.
        QCoreApplication::processEvents();
        if (!result.broken) {
            if (QWidget *dialog = openDialog())
                result.broken = Broken{u"dialog"_qs, u"a dialog stays open after the window is gone: "_qs
                                                         + shown(dialog->windowTitle())};
            else if (m_problem)
                result.broken = m_problem;
            // One past the last action, which tells play() of the test class to keep the whole
            // sequence for shrinking.
            if (result.broken)
                result.at = int(sequence.size());
        }
        return result;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A dialog is refused from a zero timer and not from within its Show event, so it has
        // finished opening and its own event loop is running. The QPointer covers a dialog deleted
        // in the meantime. The input dialog is left out because answer() handles it.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (auto *dialog = qobject_cast<QDialog *>(watched);
                dialog && dialog->isWindow() && dialog->objectName() != u"InputQuery")
                QTimer::singleShot(0, this, [this, dialog = QPointer<QDialog>(dialog)] {
                    if (dialog && dialog->isVisible())
                        refuse(dialog);
                });
        }
        // The event is only observed, so the dialog still receives it.
        return false;
    }

private:
    // RANDOMPLAY_ACCESSIBLE: after every action, read the window as a screen
    // reader does, so each control's accessible interface is made, used and,
    // with the window, destroyed again in the middle of play.
    const bool m_readAccessible = qEnvironmentVariableIsSet("RANDOMPLAY_ACCESSIBLE");

    void readAccessible(QAccessibleInterface *node, int depth = 0)
    {
        // Ends the recursion at a missing or invalid child, and at depth 32 should the tree lead
        // back into itself.
        if (!node || !node->isValid() || depth > 32)
            return;
        QString seen = node->text(QAccessible::Name) + node->text(QAccessible::Description);
        (void)node->role();
        (void)node->state();
        (void)node->rect();
        if (QAccessibleTextInterface *text = node->textInterface())
            seen += text->text(0, text->characterCount());
        for (const auto &relation : node->relations())
            if (relation.first)
                seen += relation.first->text(QAccessible::Name);
        // The links must agree in both directions: a child has to know a parent, and the parent
        // has to find the child at the index it was asked for.
        if (node->parent() == nullptr && depth > 0)
            breaks(u"accessible"_qs, u"an accessible child has no parent: "_qs + shown(seen));
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (child && node->indexOfChild(child) != i)
                breaks(u"accessible"_qs, u"child "_qs + decimal(i) + u" is not found at its index"_qs);
            readAccessible(child, depth + 1);
        }
    }

    // The window's side of Expected::perform(). Buttons are clicked whether or not they are
    // enabled.
    void perform(Act act)
    {
        switch (act) {
        case Act::Start:
            m_form->bbStart->click();
            break;
        case Act::Next:
            m_form->bbNext->click();
            break;
        case Act::Stop:
            m_form->bbStop->click();
            break;
        case Act::Auto:
            m_form->bbAuto->click();
            break;
        case Act::Pause:
            m_form->bbPauseAuto->click();
            break;
        case Act::Tick:
            // The handler is called directly instead of waiting for the interval, which keeps play
            // fast and repeatable. The caller has made sure that the timer is running.
            m_form->Timer1Timer(m_form->Timer1);
            break;
        case Act::FirstPage:
            m_form->PageControl1->setActivePageIndex(0);
            break;
        case Act::SecondPage:
            m_form->PageControl1->setActivePageIndex(1);
            break;
        case Act::CloseWindow:
            m_form->close();
            break;
        }
    }

    void breaks(const QString &rule, const QString &detail)
    {
        // The first problem of an action is kept; later ones are often its consequences.
        if (!m_problem)
            m_problem = Broken{rule, detail};
    }

    // A dialog other than the input dialog.
    void refuse(QDialog *dialog)
    {
        breaks(u"message"_qs, u"a window "_qs + shown(dialog->windowTitle()) + u" opened on "_qs + m_acting);
        // Closing it ends a modal loop, so play can go on and report the problem instead of
        // hanging.
        dialog->done(QDialog::Rejected);
    }

    // Runs for each opening of the input dialog: checks how it opened, types the next scripted
    // answer, checks the box and presses the key. Faults are noted through breaks() and reported
    // when the action is over, so the dialog is still answered.
    void answer(TPromptAccess &prompt)
    {
        using Press = TPromptAccess::Action;
        ++m_opened;
        QDialog *dialog = openPrompt();
        if (!dialog || !dialog->findChild<QLineEdit *>() || !dialog->findChild<QPushButton *>(u"OK"_qs)
            || !dialog->findChild<QPushButton *>(u"Cancel"_qs)) {
            breaks(u"dialog"_qs, u"the input dialog lacks its edit box or buttons"_qs);
            // Answered all the same, because an open dialog would hold up the action that opened
            // it.
            prompt.answer(Press::Close);
            return;
        }
        const QString title = ToQString(prompt.caption());
        const QString label = ToQString(prompt.prompt());
        if (title != DialogTitle || label != Prompt)
            breaks(u"dialog"_qs, u"the input dialog reads "_qs + shown(title) + u" / "_qs + shown(label));
        const QString text = ToQString(prompt.text());
        const QString selected = ToQString(prompt.selectedText());
        // The box opens with the text last confirmed, all of it selected. After "abc" with OK it
        // holds "abc"; after "42" is then typed and cancelled, it must hold "abc" again.
        if (text != m_confirmed || selected != m_confirmed)
            breaks(u"dialog"_qs, u"the input dialog opened with "_qs + shown(text) + u", selected "_qs
                                     + shown(selected) + u", not "_qs + shown(m_confirmed));
        if (m_form) {
            if (m_form->Timer1->running())
                breaks(u"timer"_qs, u"a tick is pending while x is asked for"_qs);
            // Step 1 is the one that asks for x, and it marks row 5, index 4. The size is tested
            // first so that the index is valid.
            if (m_form->NextStep != 1 || m_form->ACodeString.size() < 5 || m_form->ACodeString[4]->color() != clYellow)
                breaks(u"dialog"_qs, u"x is asked for while row 5 is not the current one"_qs);
        }

        Answer next;
        if (m_answers && m_nextAnswer < m_answers->size()) {
            next = (*m_answers)[m_nextAnswer++];
        } else {
            // Asked again after an accepted answer: say so, then end the prompt.
            breaks(u"dialogs"_qs, u"the input dialog opened once more on "_qs + m_acting);
            // Play cannot return while dialogs keep opening, so after a hundred extra ones the
            // program is stopped, with the seed and sequence number from `context`.
            if (++m_extra > 100)
                qFatal("%s: the input dialog keeps opening, no answer ends it", qPrintable(context));
            next = {u"1"_qs, Key::Ok};
        }
        prompt.type(FromQString(next.text));
        // Read back before the dialog is answered, to find characters that the box dropped or
        // changed, for example through a length limit.
        const QString typed = ToQString(prompt.text());
        if (typed != next.text)
            breaks(u"typing"_qs, u"the edit box holds "_qs + shown(typed) + u" after "_qs + shown(next.text)
                                     + u" was typed"_qs);
        // Set before the key is sent, so that it is right at whatever moment the next dialog
        // opens. The three dismissing keys leave it alone.
        if (next.key == Key::Ok || next.key == Key::Enter)
            m_confirmed = typed;
        switch (next.key) {
        case Key::Ok:
            prompt.answer(Press::Ok);
            break;
        case Key::Enter:
            prompt.answer(Press::Enter);
            break;
        case Key::Cancel:
            prompt.answer(Press::Cancel);
            break;
        case Key::Escape:
            prompt.answer(Press::Escape);
            break;
        case Key::Close:
            prompt.answer(Press::Close);
            break;
        }
        if (dialog->isVisible())
            breaks(u"dialog"_qs, u"the input dialog stays open after "_qs + keyName(next.key));
    }

    TForm1 *m_form = nullptr;
    // Belongs to the sequence being played; null between sequences.
    const std::vector<Answer> *m_answers = nullptr;
    size_t m_nextAnswer = 0;
    QString m_confirmed;  // the text last confirmed in this prompt
    QString m_acting;
    int m_opened = 0;
    // Openings beyond the scripted answers, counted afresh for each action.
    int m_extra = 0;
    std::optional<Broken> m_problem;
};

// The shortest sequence found, by leaving out actions and refused answers,
// that still breaks `rule`.
std::vector<Action> shrink(Player &player, std::vector<Action> sequence, const QString &rule)
{
    // A trial that breaks another rule does not count, or shrinking could wander off to a
    // different fault.
    const auto stillBreaks = [&](const std::vector<Action> &trial) {
        const Player::Result result = player.play(trial);
        return result.broken && result.broken->rule == rule;
    };
    // Repeated until a full pass removes nothing, since leaving out one thing can make another
    // unnecessary. Every success shortens the sequence, so this ends.
    for (bool smaller = true; smaller;) {
        smaller = false;
        // After a removal the next action has moved to index i, so i goes up only when the action
        // had to stay.
        for (size_t i = 0; i < sequence.size();) {
            std::vector<Action> trial = sequence;
            trial.erase(trial.begin() + qsizetype(i));
            if (stillBreaks(trial)) {
                sequence = std::move(trial);
                smaller = true;
            } else {
                ++i;
            }
        }
        for (size_t i = 0; i < sequence.size(); ++i)
            for (size_t k = 0; k + 1 < sequence[i].answers.size();) {
                std::vector<Action> trial = sequence;
                trial[i].answers.erase(trial[i].answers.begin() + qsizetype(k));
                if (stillBreaks(trial)) {
                    sequence = std::move(trial);
                    smaller = true;
                } else {
                    ++k;
                }
            }
    }
    return sequence;
}

// The actions in turn, each with the answers it was meant to give: as many as
// dialogs opened, or as the rules say should have opened, whichever is more.
QString listing(const std::vector<Action> &sequence, const Player::Result &played)
{
    QString text;
    for (size_t i = 0; i < sequence.size(); ++i) {
        text += u"\n  "_qs + decimal(int64_t(i) + 1) + u". "_qs + actName(sequence[i].act);
        // Play may have stopped before this action; then its lists have no entry and the count is
        // 0.
        const size_t opened = i < played.dialogsOpened.size() ? size_t(played.dialogsOpened[i]) : 0;
        const size_t meant = i < played.dialogsExpected.size() ? size_t(played.dialogsExpected[i]) : 0;
        // Takes the larger count so that a missing or an extra dialog can be seen, but never more
        // answers than the action has.
        const size_t given = std::min(std::max(opened, meant), sequence[i].answers.size());
        if (given == 0)
            continue;
        QStringList answers;
        for (size_t k = 0; k < given; ++k)
            answers << shown(sequence[i].answers[k].text) + u' ' + keyName(sequence[i].answers[k].key);
        text += u", answering "_qs + answers.join(u", "_qs);
        if (opened != meant)
            text += u" ("_qs + decimal(int64_t(opened)) + u" dialogs opened)"_qs;
    }
    return text;
}

} // namespace

class TestRandomPlay : public QObject {
    Q_OBJECT

private slots:
    void meaningOfAnswers_data();
    void meaningOfAnswers();
    void play_data();
    void play();
    void cleanupTestCase();

private:
    // Summed over the seeds and printed at the end. A seed that fails adds nothing, as QFAIL
    // leaves the function first.
    Totals total;
};

// The model's own reading of the answers, on the forms the lesson names.
void TestRandomPlay::meaningOfAnswers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    const auto row = [](const char16_t *text, bool valid, int value) {
        // Each row is named after its text, so a failure shows which form was misread.
        QTest::newRow(QString::fromUtf16(text).toUtf8().constData()) << QString::fromUtf16(text) << valid << value;
    };
    row(u"42", true, 42);
    row(u"   -7", true, -7);
    row(u"+9", true, 9);
    row(u"-0", true, 0);
    row(u"2147483647", true, 2147483647);
    row(u"-2147483648", true, -2147483647 - 1);
    row(u"$1F", true, 31);
    row(u"0x1f", true, 31);
    row(u"X1f", true, 31);
    row(u"-$1F", true, -31);
    row(u"$FFFFFFFF", true, -1);
    row(u"$000000000FF", true, 255);
    row(u"-$80000000", true, -2147483647 - 1);
    // Valid here although the prompt refuses it: meaning() gives the number, and accepted() is
    // what rules out NoValue.
    row(u"$FFFF82FF", true, NoValue);
    // From here on the texts have no meaning; the 0 is a filler that is not compared.
    row(u"", false, 0);
    row(u"abc", false, 0);
    row(u"42 ", false, 0);
    row(u"- 42", false, 0);
    row(u"2147483648", false, 0);
    row(u"-2147483649", false, 0);
    row(u"$", false, 0);
    row(u"0x", false, 0);
    row(u"+", false, 0);
    row(u"１２", false, 0);
    row(u"\t5", false, 0);
    row(u"$123456789", false, 0);
    row(u"+-1", false, 0);
    row(u"\u00a05", false, 0);
}

void TestRandomPlay::meaningOfAnswers()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<int32_t> read = meaning(text);
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(*read, value);
}

void TestRandomPlay::play_data()
{
    QTest::addColumn<uint>("seed");
    QTest::addColumn<int>("sequences");
    // RANDOMPLAY_SEQUENCES plays more (or fewer) sequences per seed.
    const int sequences = qEnvironmentVariableIsSet("RANDOMPLAY_SEQUENCES")
                              ? qEnvironmentVariableIntValue("RANDOMPLAY_SEQUENCES")
                              : 250;
    // Fixed seeds make every run play the same sequences, so a failure comes back on the next run.
    for (uint seed : {20240917u, 1u, 77777u, 3141592u, 2718281u})
        QTest::newRow(qPrintable(u"seed "_qs + decimal(seed))) << seed << sequences;
}

void TestRandomPlay::play()
{
    QFETCH(uint, seed);
    QFETCH(int, sequences);
    // "bus": a screen reader's bus is listening, so every change is sent too.
    if (qEnvironmentVariable("RANDOMPLAY_ACCESSIBLE") == u"bus"_qs)
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no screen reader is listening on the bus", 10000);
    Player player;
    Totals here;
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < sequences; ++n) {
        // The engine is seeded from the seed and the sequence number together, so sequence 137 can
        // be rebuilt without drawing the 136 others after the first.
        std::seed_seq seeds{seed, uint(n)};
        std::mt19937 rng(seeds);
        const std::vector<Action> sequence = Generator(rng).sequence();
        player.context = u"seed "_qs + decimal(seed) + u", sequence "_qs + decimal(n);
        const Player::Result result = player.play(sequence);
        // Added before any shrinking, so the totals leave out the many replays.
        here += result.totals;
        if (!result.broken)
            continue;
        const QString rule = result.broken->rule;
        // Cuts off what came after the fault. With `at` 4 the first five actions remain, with -1
        // none; the minimum covers a fault found after the window was gone.
        std::vector<Action> shortest(sequence.begin(),
                                     sequence.begin() + std::min<qsizetype>(qsizetype(sequence.size()), result.at + 1));
        shortest = shrink(player, shortest, rule);
        // Played once more for its own details: the fault's position, the dialogs opened and the
        // state of the window all belong to the shortened sequence, not to the first one.
        const Player::Result again = player.play(shortest);
        const QString message = u"seed "_qs + decimal(seed) + u", sequence "_qs + decimal(n) + u" (of "_qs
                                + decimal(int64_t(sequence.size())) + u" actions): rule \""_qs + rule
                                + u"\" broken; the shortest sequence that breaks it:"_qs
                                + listing(shortest, again) + u"\n  breaks after action "_qs
                                + decimal(again.at + 1) + u": "_qs
                                + (again.broken ? again.broken->detail : u"(did not break on replay)"_qs);
        // Ends this seed at its first fault; the other seeds are still played as rows of their
        // own.
        QFAIL(qPrintable(message));
    }
    total += here;
    qInfo().noquote() << u"seed "_qs + decimal(seed) + u": "_qs + totalsText(here) + u" in "_qs
                             + decimal(clock.elapsed()) + u" ms"_qs;
}

// Runs once after all the seeds and shows how much was exercised, such as how many verdicts were
// reached.
void TestRandomPlay::cleanupTestCase()
{
    qInfo().noquote() << u"random play in all: "_qs + totalsText(total);
}

QTEST_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
