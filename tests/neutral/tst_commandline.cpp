/*
 * Checks how ReadCommandLine turns a list of arguments into an exit code, texts and settings, and
 * how QtToolkitOption classifies a single argument. Tables carry nearly all of it: refused, shows,
 * runs and high build Case rows, and checkCases reads each row's arguments and compares the result
 * with every expectation in the row. Output and errors are compared whole, so a changed word or
 * line break in the program's messages must be changed here too. The define makes doctest compile
 * its runner here without a main; it must stand before the include that brings doctest in, and the
 * main at the end starts the run.
 */
#define DOCTEST_CONFIG_IMPLEMENT
#include "testing.h"

#include "platform/commandline.h"
#include "platform/qt/toolkitoptions.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// EXPECTED_VERSION has to expand to a string literal, because the compiler joins it with the
// literals on either side.
const std::string version = "if-lesson " EXPECTED_VERSION "\n";

// The help as the program printed it when it still read its options with the
// toolkit's parser, and the look it may be asked for since; the last
// paragraph only where the toolkit has options.
const std::string helpOwn = "Usage: if-lesson [options]\n"
                            "A lesson on the conditional statement: a ten-line Pascal program, played one "
                            "statement at a time.\n"
                            "\n"
                            "Options:\n"
                            "  -h, --help        Show this help and exit.\n"
                            "  -v, --version     Show the version and exit.\n"
                            "  --scale <FACTOR>  Enlarge the whole window by FACTOR, 0.5 to 4, e.g. 1.5 for\n"
                            "                    a projector.\n"
                            "  --pace <MS>       The automatic run's interval in milliseconds, 100 to 10000\n"
                            "                    (default 1000).\n"
                            "  --contrast high   Draw in a high-contrast look of the system colours, as a\n"
                            "                    contrast theme of the desktop does.\n";
// Built from helpOwn, so it must stay below it: globals of one source file are initialised in the
// order they are written. The leading line break makes the blank line before the last paragraph.
const std::string helpQt =
    helpOwn + "\nThe toolkit's own options (-platform, -display, -style, -reverse ...) pass through to it.\n";

// One command line and all that reading it should give. The builders below fill it by position, so
// a field moved or inserted here must be moved in them as well.
struct Case {
    std::string name;
    std::vector<std::string> arguments; // after the program's name
    // Empty means the program goes on to run, which is different from 0, where it has printed
    // something and ends well.
    std::optional<int> exitCode;
    std::string output, error;
    // 0 here and in pace means the option was not given. No accepted value can be mistaken for it,
    // as scale starts at 0.5 and pace at 100.
    double scale = 0;
    int pace = 0;
    // Expected true when -platform or -display was taken for the toolkit, even if the command line
    // is then refused.
    bool displayChosen = false;
    bool highContrast = false;
};

// A command line that ends with exit code 2 and one line on the error output. Scale and pace are
// expected to stay 0 even when one of them was given correctly: "--pace 100 --scale 5" must not
// leave a pace of 100 behind.
Case refused(std::string name, std::vector<std::string> arguments, const std::string &message,
             bool displayChosen = false)
{
    // The message comes without the program's name and line break, which are added here. The
    // contrast flag is not listed and so keeps its default, false.
    return {std::move(name), std::move(arguments), 2, "", "if-lesson: " + message + "\n", 0, 0, displayChosen};
}

// A command line that prints a text and ends with 0, such as help or version; nothing goes to the
// error output and no setting is kept.
Case shows(std::string name, std::vector<std::string> arguments, std::string output, bool displayChosen = false)
{
    return {std::move(name), std::move(arguments), 0, std::move(output), "", 0, 0, displayChosen};
}

// A command line the program starts with: no exit code, no text, only the settings read.
Case runs(std::string name, std::vector<std::string> arguments, double scale, int pace, bool displayChosen = false)
{
    return {std::move(name), std::move(arguments), std::nullopt, "", "", scale, pace, displayChosen};
}

// Like runs, but with the high-contrast look expected. The flag is the last field and runs does
// not set it, so it is switched on afterwards.
Case high(std::string name, std::vector<std::string> arguments, double scale = 0, int pace = 0)
{
    Case c = runs(std::move(name), std::move(arguments), scale, pace);
    c.highContrast = true;
    return c;
}

// A scale printed with the fewest digits that read back as it: doctest's
// six would show 4.000001 as 4.
struct Scale {
    double value;
    // Compares the doubles exactly, with no tolerance. That works for the scales in these tables,
    // 0.5, 1.25, 1.5, 2 and 4, since binary holds each of them without rounding; a scale such as
    // 1.1 would need the reader to round just as the compiler does.
    bool operator==(const Scale &) const = default;

    friend std::ostream &operator<<(std::ostream &out, Scale scale)
    {
        // Room enough for the longest result: sign, 17 digits, point, a four-character exponent
        // such as e-308 with its sign, and the closing zero come to 25 characters.
        char digits[32];
        // Seventeen significant digits are enough for any double to read back unchanged, so the
        // last pass is always good for a finite value. 4.000001 prints as 4 up to precision 6,
        // which reads back as another number, and stops at 7 with all its digits.
        for (int precision = 1; precision <= 17; ++precision) {
            std::snprintf(digits, sizeof digits, "%.*g", precision, scale.value);
            if (std::strtod(digits, nullptr) == scale.value)
                break;
        }
        return out << digits;
    }
};

// Runs each row through the reader with the given toolkit options. The checks are CHECKs, not
// REQUIREs, so one wrong field hides neither the other fields nor the rows after it.
void checkCases(const std::vector<Case> &cases, const TToolkitOptions &toolkitOptions)
{
    for (const Case &c : cases) {
        // Printed only if a check fails while this scope is open, so it must come before the
        // checks; it tells which row of the table went wrong.
        INFO(c.name);
        // The reader expects the program's name in front, as in argv. Without it the first real
        // argument would be taken for the name and go unread.
        std::vector<std::string> arguments{"if-lesson"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const TCommandLine read = ReadCommandLine(arguments, toolkitOptions);
        // Two optionals are equal only if both are empty or both hold the same number, so a run is
        // not confused with an exit code of 0.
        CHECK_EQ(read.exitCode, c.exitCode);
        CHECK_EQ(read.output, c.output);
        CHECK_EQ(read.error, c.error);
        // Wrapped on both sides so that a failure shows the digits in which the two scales differ.
        CHECK_EQ(Scale{read.scale}, Scale{c.scale});
        CHECK_EQ(read.pace, c.pace);
        CHECK_EQ(read.displayChosen, c.displayChosen);
        CHECK_EQ(read.highContrast, c.highContrast);
    }
}

// Ends the message for a value that is badly written; such a value is quoted before it. A
// well-written value outside the range gets the other message, unquoted but as typed: "000000099"
// keeps its zeros.
const std::string notScale = "is not a number (write it like 1.5)";
const std::string notPace = "is not a whole number of milliseconds";

} // namespace

// Help wins over version in either position and also over a bad value, so "--help --scale bad"
// still prints help. The row with every toolkit option ends in -v as a count: an option that took
// one argument too many would swallow the -v, and one that took too few would leave a stray
// argument to be refused.
TEST_CASE("Help and version")
{
    checkCases({
                   shows("--help", {"--help"}, helpQt),
                   shows("-h", {"-h"}, helpQt),
                   shows("one dash", {"-help"}, helpQt),
                   shows("two dashes, short name", {"--h"}, helpQt),
                   shows("--version", {"--version"}, version),
                   shows("-v", {"-v"}, version),
                   shows("one dash, long name", {"-version"}, version),
                   shows("help wins over version", {"--version", "--help"}, helpQt),
                   shows("before a bad value", {"--help", "--scale", "bad"}, helpQt),
                   shows("toolkit options before version", {"-platform", "offscreen", "-style", "Fusion", "-reverse",
                                                            "--version"},
                         version, true),
                   shows("toolkit options, two dashes", {"--display", ":1", "--name", "x", "-style=Fusion", "-v"},
                         version, true),
                   shows("toolkit option values are not arguments",
                         {"-qwindowgeometry", "100x100+0+0", "-title", "t", "-v"}, version),
                   shows("every toolkit option", {"-session", "s", "-icon", "i", "-visual", "v", "-sync",
                                                  "-widgetcount", "-nograb", "-dograb", "-testability",
                                                  "-platformtheme", "t", "-platformpluginpath", "p", "-plugin", "p",
                                                  "-qwindowtitle", "t", "-qwindowicon", "i", "-geometry", "g",
                                                  "-stylesheet", "s", "--stylesheet=a", "-qmljsdebugger=port:1",
                                                  "-v"},
                         version),
               },
               QtToolkitOption);
}

// Usage errors win even over help, and among them an unknown option comes first, wherever it
// stands: "a --foo" names --foo, not a. Of several unknown options the first is named, but of
// several unwanted values the last. After "--" everything left to the program is an argument, so
// --help there is refused. A byte that is not UTF-8 appears in the message as the replacement
// character, EF BF BD.
TEST_CASE("Usage errors")
{
    checkCases({
                   refused("unknown long option", {"--foo"}, "unknown option '--foo'"),
                   refused("unknown option with a value", {"--foo=3"}, "unknown option '--foo'"),
                   refused("unknown short option", {"-x"}, "unknown option '-x'"),
                   refused("short options do not combine", {"-hv"}, "unknown option '-hv'"),
                   refused("unknown option beside help", {"--help", "--foo"}, "unknown option '--foo'"),
                   refused("the first unknown option", {"--foo", "--bar"}, "unknown option '--foo'"),
                   refused("unknown option after a bad value", {"--help=1", "--foo"}, "unknown option '--foo'"),
                   refused("unknown after an argument", {"a", "--foo"}, "unknown option '--foo'"),
                   refused("three dashes", {"---bar"}, "unknown option '---bar'"),
                   refused("no name, two dashes", {"--=x"}, "unknown option '--'"),
                   refused("no name, one dash", {"-=x"}, "unknown option '-'"),
                   refused("names are case-sensitive", {"--PACE", "1"}, "unknown option '--PACE'"),
                   refused("value for help", {"--help=1"}, "unexpected value after '--help'"),
                   refused("value for help, one dash", {"-help=1"}, "unexpected value after '-help'"),
                   refused("the last wrong value is named", {"--help=1", "--version=2"},
                           "unexpected value after '--version'"),
                   refused("argument", {"lesson.pas"}, "unexpected argument 'lesson.pas'"),
                   refused("argument after --", {"--", "--help"}, "unexpected argument '--help'"),
                   refused("a dash alone", {"-"}, "unexpected argument '-'"),
                   refused("-- after --", {"--", "--"}, "unexpected argument '--'"),
                   refused("argument beside help", {"--help", "a"}, "unexpected argument 'a'"),
                   refused("not UTF-8", {"\xFF"}, "unexpected argument '\xEF\xBF\xBD'"),
                   refused("pace without value", {"--pace"}, "missing value after '--pace'"),
                   refused("pace without value, one dash", {"-pace"}, "missing value after '-pace'"),
                   refused("pace given twice, the last without value", {"--pace", "100", "--pace"},
                           "missing value after '--pace'"),
                   refused("scale without value", {"--scale"}, "missing value after '--scale'"),
               },
               QtToolkitOption);
}

// Pace is one to nine plain digits: 123456789 is a number out of range, 1234567890 is not accepted
// as a number at all. Scale is one to six digits, then optionally a point with one to six more, so
// "1.", ".5" and "1e0" are refused. Both limits belong to the range. When an option is repeated
// the last one counts, and a bad scale is reported before a bad pace whatever their order. "--pace
// --help" takes --help as the value rather than showing help.
TEST_CASE("Scale and pace")
{
    checkCases({
                   refused("pace too short", {"--pace", "99"}, "--pace: 99 is out of range (100 to 10000 ms)"),
                   refused("pace too long", {"--pace=10001"}, "--pace: 10001 is out of range (100 to 10000 ms)"),
                   refused("pace with one dash", {"-pace=99"}, "--pace: 99 is out of range (100 to 10000 ms)"),
                   refused("pace named as typed", {"--pace", "000000099"},
                           "--pace: 000000099 is out of range (100 to 10000 ms)"),
                   refused("pace, the last given", {"--pace", "200", "--pace", "50"},
                           "--pace: 50 is out of range (100 to 10000 ms)"),
                   refused("pace negative", {"--pace", "-500"}, "--pace: '-500' " + notPace),
                   refused("pace with plus", {"--pace", "+500"}, "--pace: '+500' " + notPace),
                   refused("pace fraction", {"--pace", "1.5"}, "--pace: '1.5' " + notPace),
                   refused("pace point zero", {"--pace", "1.0"}, "--pace: '1.0' " + notPace),
                   refused("pace text", {"--pace", "fast"}, "--pace: 'fast' " + notPace),
                   refused("pace empty", {"--pace="}, "--pace: '' " + notPace),
                   refused("pace with a blank", {"--pace", " 500"}, "--pace: ' 500' " + notPace),
                   refused("pace huge", {"--pace", "99999999999"}, "--pace: '99999999999' " + notPace),
                   refused("pace ten digits", {"--pace", "1234567890"}, "--pace: '1234567890' " + notPace),
                   refused("pace nine digits", {"--pace", "123456789"},
                           "--pace: 123456789 is out of range (100 to 10000 ms)"),
                   refused("pace takes an option as its value", {"--pace", "--help"}, "--pace: '--help' " + notPace),
                   refused("pace not UTF-8", {"--pace", "\xE2\x82"}, "--pace: '\xEF\xBF\xBD\xEF\xBF\xBD' " + notPace),
                   refused("scale too small", {"--scale", "0.4"}, "--scale: 0.4 is out of range (0.5 to 4)"),
                   refused("scale just too small", {"--scale", "0.499999"},
                           "--scale: 0.499999 is out of range (0.5 to 4)"),
                   refused("scale too large", {"--scale", "4.01"}, "--scale: 4.01 is out of range (0.5 to 4)"),
                   refused("scale just too large", {"--scale", "4.000001"},
                           "--scale: 4.000001 is out of range (0.5 to 4)"),
                   refused("scale with one dash", {"-scale=0.4"}, "--scale: 0.4 is out of range (0.5 to 4)"),
                   refused("scale, the last given", {"--scale", "2", "--scale", "9"},
                           "--scale: 9 is out of range (0.5 to 4)"),
                   refused("scale six digits each side", {"--scale", "123456.123456"},
                           "--scale: 123456.123456 is out of range (0.5 to 4)"),
                   refused("scale with a comma", {"--scale", "1,5"}, "--scale: '1,5' " + notScale),
                   refused("scale text", {"--scale", "big"}, "--scale: 'big' " + notScale),
                   refused("scale exponent", {"--scale", "1e0"}, "--scale: '1e0' " + notScale),
                   refused("scale empty", {"--scale="}, "--scale: '' " + notScale),
                   refused("scale ends at the point", {"--scale", "1."}, "--scale: '1.' " + notScale),
                   refused("scale starts at the point", {"--scale", ".5"}, "--scale: '.5' " + notScale),
                   refused("scale two points", {"--scale", "1.2.3"}, "--scale: '1.2.3' " + notScale),
                   refused("scale seven digits", {"--scale", "1234567"}, "--scale: '1234567' " + notScale),
                   refused("scale seven decimals", {"--scale", "1.1234567"}, "--scale: '1.1234567' " + notScale),
                   refused("scale with a sign", {"--scale", "+1"}, "--scale: '+1' " + notScale),
                   refused("scale with a blank", {"--scale", " 1.5"}, "--scale: ' 1.5' " + notScale),
                   refused("scale with a line break", {"--scale", "1.5\n"}, "--scale: '1.5\n' " + notScale),
                   refused("scale in full-width digits", {"--scale", "\xEF\xBC\x91"},
                           "--scale: '\xEF\xBC\x91' " + notScale),
                   refused("scale is checked before pace", {"--pace", "bad", "--scale", "bad"},
                           "--scale: 'bad' " + notScale),
                   refused("scale refused beside a good pace", {"--pace", "100", "--scale", "5"},
                           "--scale: 5 is out of range (0.5 to 4)"),
                   runs("nothing given", {}, 0, 0),
                   runs("-- alone", {"--"}, 0, 0),
                   runs("pace lowest", {"--pace", "100"}, 0, 100),
                   runs("pace highest", {"--pace=10000"}, 0, 10000),
                   runs("pace with a leading zero", {"--pace", "0500"}, 0, 500),
                   runs("scale smallest", {"--scale", "0.5"}, 0.5, 0),
                   runs("scale largest", {"--scale", "4"}, 4, 0),
                   runs("scale with zeros", {"--scale", "000004.000000"}, 4, 0),
                   runs("scale, one dash", {"-scale", "1.25"}, 1.25, 0),
                   runs("scale for a projector", {"--scale", "1.5", "--pace", "2000"}, 1.5, 2000),
               },
               QtToolkitOption);
}

// The only look is "high", in small letters. A repeated option again counts by its last value, so
// "high" followed by "max" is refused and leaves the contrast flag off.
TEST_CASE("Contrast")
{
    const std::string notLook = "is not a look (the one is 'high')";
    checkCases({
                   high("high", {"--contrast", "high"}),
                   high("after =", {"--contrast=high"}),
                   high("one dash", {"-contrast", "high"}),
                   high("beside scale and pace", {"--scale", "1.5", "--contrast", "high", "--pace", "2000"}, 1.5,
                        2000),
                   high("given twice", {"--contrast", "high", "--contrast", "high"}),
                   runs("not given", {"--pace", "300"}, 0, 300),
                   refused("without value", {"--contrast"}, "missing value after '--contrast'"),
                   refused("another look", {"--contrast", "low"}, "--contrast: 'low' " + notLook),
                   refused("case-sensitive", {"--contrast", "High"}, "--contrast: 'High' " + notLook),
                   refused("empty", {"--contrast="}, "--contrast: '' " + notLook),
                   refused("the last given counts", {"--contrast", "high", "--contrast", "max"},
                           "--contrast: 'max' " + notLook),
                   refused("a wrong look beside a good pace", {"--pace", "100", "--contrast", "on"},
                           "--contrast: 'on' " + notLook),
               },
               QtToolkitOption);
}

// The toolkit's options are taken out, with their values, before the program reads its own, and
// even after "--". So "--pace -platform xcb" leaves --pace with nothing behind it, while
// displayChosen is still set. In the same way "-style --help" hands --help to the toolkit and the
// program runs. A form the toolkit does not take, like "-platform=xcb", stays in the list and is
// refused as unknown, named without its value.
TEST_CASE("The toolkit's options pass through to it")
{
    checkCases({
                   runs("-platform chooses the display", {"-platform", "nonesuch"}, 0, 0, true),
                   runs("-display chooses the display", {"-display", ":987"}, 0, 0, true),
                   runs("two dashes", {"--display", ":987", "--pace", "300"}, 0, 300, true),
                   runs("-style takes the next argument", {"-style", "--help"}, 0, 0),
                   runs("an option alone", {"-reverse", "--sync"}, 0, 0),
                   runs("a value after =", {"--style=Fusion", "-stylesheet=x.qss"}, 0, 0),
                   runs("the value may be missing", {"-style"}, 0, 0),
                   runs("taken out after -- too", {"--", "-reverse"}, 0, 0),
                   refused("the value is not the program's", {"--pace", "-platform", "xcb"},
                           "missing value after '--pace'", true),
                   refused("\"=\" only where the toolkit takes it", {"-platform=xcb"}, "unknown option '-platform'"),
                   refused("no value for an option alone", {"-reverse=1"}, "unknown option '-reverse'"),
                   refused("the toolkit's names are case-sensitive", {"-Platform", "x"}, "unknown option '-Platform'"),
                   refused("the program's checks still apply", {"-platform", "offscreen", "--pace", "x"},
                           "--pace: 'x' " + notPace, true),
               },
               QtToolkitOption);
}

// The same reader given empty toolkit options: the last paragraph of the help goes, and -platform
// and -reverse become unknown like any other stray name.
TEST_CASE("Without toolkit options")
{
    checkCases({
                   shows("help without the toolkit's paragraph", {"--help"}, helpOwn),
                   shows("version", {"-v"}, version),
                   refused("-platform is unknown", {"-platform", "offscreen"}, "unknown option '-platform'"),
                   refused("-reverse is unknown", {"-reverse"}, "unknown option '-reverse'"),
                   runs("own options", {"--scale", "2", "--pace", "250"}, 2, 250),
               },
               {});
}

// Asks about one argument at a time, without the reader. One or two dashes are accepted, three or
// none are not, and case matters.
TEST_CASE("QtToolkitOption")
{
    const struct {
        const char *argument;
        // takesValue means that the next argument belongs to the option. It is therefore false for
        // "-style=Fusion", which is known but carries its value with it, and true for "-style".
        // -qmljsdebugger is known only with "=", -platform and -display only without. An unknown
        // argument has all three false.
        bool known, takesValue, choosesDisplay;
    } rows[] = {
        {"-platform", true, true, true},
        {"--platform", true, true, true},
        {"-display", true, true, true},
        {"--display", true, true, true},
        {"-style", true, true, false},
        {"--stylesheet", true, true, false},
        {"-qwindowgeometry", true, true, false},
        {"-name", true, true, false},
        {"-reverse", true, false, false},
        {"--testability", true, false, false},
        {"-style=Fusion", true, false, false},
        {"--stylesheet=a.qss", true, false, false},
        {"-qmljsdebugger=port:1234", true, false, false},
        {"-qmljsdebugger", false, false, false},
        {"-platform=xcb", false, false, false},
        {"-display=:1", false, false, false},
        {"-reverse=1", false, false, false},
        {"-Platform", false, false, false},
        {"---platform", false, false, false},
        {"-pace", false, false, false},
        {"platform", false, false, false},
        {"-", false, false, false},
        {"--", false, false, false},
        {"", false, false, false},
    };
    for (const auto &row : rows) {
        // Names the row in a failure, as the argument is all that tells one row from another.
        CAPTURE(row.argument);
        const TToolkitOption option = QtToolkitOption(row.argument);
        CHECK_EQ(option.known, row.known);
        CHECK_EQ(option.takesValue, row.takesValue);
        CHECK_EQ(option.choosesDisplay, row.choosesDisplay);
    }
}

// The list lacks even the program's name, which checkCases always supplies, so the reader must not
// count on a first element. It should treat this as an ordinary run.
TEST_CASE("No arguments at all")
{
    const TCommandLine read = ReadCommandLine({}, QtToolkitOption);
    // Asks whether the optional is empty, not whether the code is 0: an exit code of 0 would fail
    // here.
    CHECK(!read.exitCode);
    CHECK(read.output.empty());
    CHECK(read.error.empty());
}

// Needed because doctest was asked for its runner without a main. The result of the run becomes
// the exit code of the process, by which whatever started the tests can tell failure from success.
int main(int argc, char **argv)
{
    return testing::run(argc, argv);
}
