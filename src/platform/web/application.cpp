#include "platform/application.h"

#include "platform/component.h"
#include "platform/form.h"
#include "platform/web/page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace {

double scaleFactor = 1;
unsigned eventsHandled = 0;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A part of the address's query as it was meant: "+" a blank, %XX a byte.
std::string Decoded(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += char(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The address's ?scale=, ?pace= and ?contrast= as the command line's
// options; any other parameter is the server's or a link's business, not
// the lesson's.
std::vector<std::pair<std::string, std::string>> QueryOptions()
{
    std::string query(size_t(page_query(nullptr, 0)), '\0');
    page_query(query.data(), int(query.size()) + 1);
    std::vector<std::pair<std::string, std::string>> options;
    size_t start = 0;
    while (start <= query.size()) {
        const size_t end = std::min(query.find('&', start), query.size());
        const std::string_view pair = std::string_view(query).substr(start, end - start);
        const size_t equals = pair.find('=');
        const std::string name = Decoded(pair.substr(0, equals));
        if (name == "scale" || name == "pace" || name == "contrast")
            options.emplace_back(name, equals == std::string_view::npos ? "" : Decoded(pair.substr(equals + 1)));
        start = end + 1;
    }
    return options;
}

// One line above the lesson, for a screen reader too.
void ShowNotice(const std::string &text)
{
    const int notice = page_make("p", 0);
    web::Attribute(notice, "class", u"notice");
    web::Attribute(notice, "role", u"alert");
    page_text(notice, FromUtf8(text).c_str());
}

} // namespace

double web::ScaleFactor()
{
    return scaleFactor;
}

// In integers: a double through std::to_string would bring printf's
// floating point into the page, a few KB for this one number.
std::string web::ZoomCss()
{
    const long long millionths = std::llround(scaleFactor * 1e6);
    return std::to_string(millionths / 1000000) + "." + std::to_string(1000000 + millionths % 1000000).substr(1);
}

unsigned web::EventNumber()
{
    return eventsHandled;
}

int &web::ShownWindows()
{
    static int shown = 0;
    return shown;
}

web::Pumped web::PumpOne(int timeoutMs)
{
    int event[3];
    FlushStyles();
    if (!page_nextEvent(event) && !(page_wait(timeoutMs) && page_nextEvent(event)))
        return Pumped::TimedOut;
    ++eventsHandled;
    Dispatch([&event] {
        if (EventTarget *target = FindTarget(event[1]))
            target->handle(EventKind(event[0]), event[2]);
    });
    return ShownWindows() > 0 ? Pumped::Handled : Pumped::Quit;
}

struct TApplication::Native {};

// The page has no command line: its address's query gives the options. A
// wrong value is named in one line and the lesson starts without it.
TCommandLine TApplication::readCommandLine(int, char **)
{
    TCommandLine options;
    for (const auto &[name, value] : QueryOptions()) {
        const TCommandLine one = ReadCommandLine({"if-lesson", "--" + name, value});
        if (!one.error.empty()) {
            std::string line = one.error.substr(0, one.error.find('\n'));
            if (const size_t at = line.find("--" + name); at != std::string::npos)
                line.replace(at, name.size() + 2, name);
            ShowNotice(line + "; the lesson starts without it.");
            continue;
        }
        options.scale = one.scale ? one.scale : options.scale;
        options.pace = one.pace ? one.pace : options.pace;
        options.highContrast = options.highContrast || one.highContrast;
    }
    return options;
}

void TApplication::setScaleFactor(double factor)
{
    scaleFactor = factor;
}

bool TApplication::displayAvailable(const TCommandLine &)
{
    return true;
}

TApplication::TApplication(int &, char **) : m_native(std::make_unique<Native>()) {}

TApplication::~TApplication() = default;

void TApplication::showMainWindow(TForm &form)
{
    form.show();
}

// The page lives on after the lesson's window: run() returns only when
// the program closes its last window.
int TApplication::run()
{
    while (web::ShownWindows() > 0)
        web::PumpOne(-1);
    return 0;
}

void TApplication::processMessages()
{
    while (web::PumpOne(0) != web::Pumped::TimedOut) {
    }
}

bool TApplication::processMessagesUntil(const std::function<bool()> &done, int timeoutMs)
{
    const double deadline = page_now() + std::max(timeoutMs, 0);
    while (!done()) {
        const double left = deadline - page_now();
        if (left <= 0)
            return false;
        web::PumpOne(std::max(int(left), 1));
    }
    return true;
}
