#include "platform/commandline.h"

#include "platform/types.h"
#include "version.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A number option's value: how it is written, the range it must lie in, and
// how its messages name it.
struct NumberRule {
    std::string_view option;
    size_t wholeDigits;          // at most this many digits before the point
    size_t fractionDigits;       // and after it; 0: no point
    std::string_view notANumber; // what a malformed value is not
    double least, most;
    std::string_view unit;       // after the range in a message
};

constexpr NumberRule scaleRule{"--scale", 6, 6, "a number (write it like 1.5)", 0.5, 4, ""};
constexpr NumberRule paceRule{"--pace", 9, 0, "a whole number of milliseconds", 100, 10000, " ms"};

// Whole numbers and decimals in integers alone: not every standard library
// converts floating point with to_chars, and printf's point is the locale's.
std::string shortest(double number)
{
    long long scaled = std::llround(number * 1e6);
    std::string text = std::to_string(scaled / 1000000);
    std::string fraction = std::to_string(1000000 + scaled % 1000000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? text : text + "." + fraction;
}

std::string rangeText(const NumberRule &rule)
{
    return shortest(rule.least) + " to " + shortest(rule.most);
}

std::string helpText(bool toolkitOptions)
{
    std::string text = "Usage: if-lesson [options]\n"
                       "A lesson on the conditional statement: a ten-line Pascal program, played one statement at a "
                       "time.\n"
                       "\n"
                       "Options:\n"
                       "  -h, --help        Show this help and exit.\n"
                       "  -v, --version     Show the version and exit.\n"
                       "  --scale <FACTOR>  Enlarge the whole window by FACTOR, "
                       + rangeText(scaleRule) + ", e.g. 1.5 for\n"
                       "                    a projector.\n"
                       "  --pace <MS>       The automatic run's interval in milliseconds, "
                       + rangeText(paceRule) + "\n"
                       "                    (default 1000).\n"
                       "  --contrast high   Draw in a high-contrast look of the system colours, as a\n"
                       "                    contrast theme of the desktop does.\n";
    if (toolkitOptions)
        text += "\nThe toolkit's own options (-platform, -display, -style, -reverse ...) pass through to it.\n";
    return text;
}

enum class Name { Help, Version, Scale, Pace, Contrast };

struct Option {
    std::string_view name;
    Name is;
    bool takesValue;
};

constexpr Option options[] = {
    {"h", Name::Help, false},        {"help", Name::Help, false}, {"v", Name::Version, false},
    {"version", Name::Version, false}, {"scale", Name::Scale, true}, {"pace", Name::Pace, true},
    {"contrast", Name::Contrast, true},
};

const Option *findOption(std::string_view name)
{
    const auto found = std::find_if(std::begin(options), std::end(options),
                                    [&](const Option &option) { return option.name == name; });
    return found == std::end(options) ? nullptr : found;
}

// What the arguments say, before the values are checked.
struct Words {
    bool help = false;
    bool version = false;
    std::optional<std::string> scale, pace, contrast; // the last value given
    std::string unknown;                    // the first unknown option, as typed
    std::string valueError;                 // the last option given a value wrongly
    std::optional<std::string> argument;    // the first that is no option
};

void take(Words &words, Name name, std::optional<std::string> value)
{
    switch (name) {
    case Name::Help: words.help = true; break;
    case Name::Version: words.version = true; break;
    case Name::Scale: words.scale = std::move(value); break;
    case Name::Pace: words.pace = std::move(value); break;
    case Name::Contrast: words.contrast = std::move(value); break;
    }
}

// Long options with one dash or two ("-help", "--help"), a value after "="
// or in the next argument; after "--" everything is an argument.
Words readWords(const std::vector<std::string> &arguments)
{
    Words words;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (argument == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            if (!words.argument)
                words.argument = argument;
            continue;
        }
        const size_t equals = argument.find('=');
        const std::string typed = argument.substr(0, equals);
        const Option *option = findOption(std::string_view(typed).substr(typed.starts_with("--") ? 2 : 1));
        if (!option) {
            if (words.unknown.empty())
                words.unknown = typed;
        } else if (option->takesValue && equals != std::string::npos) {
            take(words, option->is, argument.substr(equals + 1));
        } else if (option->takesValue && i + 1 < arguments.size()) {
            take(words, option->is, arguments[++i]);
        } else if (option->takesValue) {
            words.valueError = "missing value after '" + argument + "'";
        } else if (equals != std::string::npos) {
            words.valueError = "unexpected value after '" + typed + "'";
        } else {
            take(words, option->is, std::nullopt);
        }
    }
    return words;
}

// The arguments after the program's name, without the toolkit's own options
// and their values.
std::vector<std::string> programArguments(const std::vector<std::string> &arguments,
                                          const TToolkitOptions &toolkitOption, bool &displayChosen)
{
    std::vector<std::string> own;
    for (size_t i = 1; i < arguments.size(); ++i) {
        // A byte that is no UTF-8 reads as U+FFFD, so every message is UTF-8.
        std::string argument = ToUtf8(FromUtf8(arguments[i]));
        const TToolkitOption toolkit =
            toolkitOption && argument.starts_with('-') ? toolkitOption(argument) : TToolkitOption{};
        if (!toolkit.known) {
            own.push_back(std::move(argument));
            continue;
        }
        if (toolkit.takesValue)
            ++i;
        displayChosen = displayChosen || toolkit.choosesDisplay;
    }
    return own;
}

std::optional<std::string> usageError(const Words &words)
{
    if (!words.unknown.empty())
        return "unknown option '" + words.unknown + "'";
    if (!words.valueError.empty())
        return words.valueError;
    if (words.argument)
        return "unexpected argument '" + *words.argument + "'";
    return std::nullopt;
}

bool digits(std::string_view text, size_t most)
{
    return !text.empty() && text.size() <= most
           && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ASCII digits, and a point with more digits after them where the rule
// allows a fraction: no sign, no blanks, no exponent.
bool wellFormed(std::string_view text, const NumberRule &rule)
{
    const size_t point = text.find('.');
    if (point == std::string_view::npos)
        return digits(text, rule.wholeDigits);
    return rule.fractionDigits > 0 && digits(text.substr(0, point), rule.wholeDigits)
           && digits(text.substr(point + 1), rule.fractionDigits);
}

// A number option's value, or the message that refuses it.
struct Number {
    double value = 0;
    std::optional<std::string> error;
};

Number readNumber(const NumberRule &rule, const std::optional<std::string> &text)
{
    if (!text)
        return {};
    const std::string option(rule.option);
    if (!wellFormed(*text, rule))
        return {0, option + ": '" + *text + "' is not " + std::string(rule.notANumber)};
    // Digits, a point and digits, as wellFormed checked: one division of two
    // exact integers, so the value is the nearest double, as a parser's is.
    long long digits = 0, divisor = 1;
    bool fraction = false;
    for (const char c : *text) {
        if (c == '.') {
            fraction = true;
            continue;
        }
        digits = digits * 10 + (c - '0');
        if (fraction)
            divisor *= 10;
    }
    const double value = double(digits) / double(divisor);
    if (value < rule.least || value > rule.most)
        return {0, option + ": " + *text + " is out of range (" + rangeText(rule) + std::string(rule.unit) + ")"};
    return {value, std::nullopt};
}

TCommandLine refused(TCommandLine result, const std::string &message)
{
    result.error = "if-lesson: " + message + "\n";
    result.exitCode = 2;
    return result;
}

} // namespace

TCommandLine ReadCommandLine(const std::vector<std::string> &arguments, const TToolkitOptions &toolkitOption)
{
    TCommandLine result;
    const Words words = readWords(programArguments(arguments, toolkitOption, result.displayChosen));
    if (const std::optional<std::string> error = usageError(words))
        return refused(result, *error);
    if (words.help || words.version) {
        result.output = words.help ? helpText(bool(toolkitOption)) : IFLESSON_NAME " " IFLESSON_VERSION "\n";
        result.exitCode = 0;
        return result;
    }
    const Number scale = readNumber(scaleRule, words.scale);
    if (scale.error)
        return refused(result, *scale.error);
    const Number pace = readNumber(paceRule, words.pace);
    if (pace.error)
        return refused(result, *pace.error);
    if (words.contrast && *words.contrast != "high")
        return refused(result, "--contrast: '" + *words.contrast + "' is not a look (the one is 'high')");
    result.highContrast = words.contrast.has_value();
    result.scale = scale.value;
    result.pace = static_cast<int>(pace.value);
    return result;
}
