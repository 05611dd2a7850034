#pragma once

// What every benchmark program does alike, in plain C++ with no toolkit and
// no <format> (the Windows ones build with MinGW): its options, the clock,
// an operation timed alone, medians, and the "name key=value ..." lines the
// scripts read (bench/table.sh's value and median).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace bench {

// The options before a lone "--", asked for by name; what follows "--" is
// left as it is (a command to run, say).
class Arguments {
public:
    Arguments(int argc, char **argv)
    {
        int i = 1;
        for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
            m_words.push_back(argv[i]);
        m_rest = i < argc ? argv + i + 1 : argv + argc;
    }

    // --NAME given.
    bool flag(const char *name) { return find(name, 0) >= 0; }

    // The number after --NAME, at least `least`; `fallback` if not given.
    int number(const char *name, int fallback, int least = 1)
    {
        const char *given = text(name);
        return given ? std::max(least, std::atoi(given)) : fallback;
    }

    // The word after the first --NAME, null if not given.
    const char *text(const char *name)
    {
        const int at = find(name, 1);
        return at >= 0 ? m_words[size_t(at) + 1] : nullptr;
    }

    // The words after each --NAME, in order.
    std::vector<const char *> texts(const char *name)
    {
        std::vector<const char *> found;
        for (int at = find(name, 1); at >= 0; at = find(name, 1, at + 2))
            found.push_back(m_words[size_t(at) + 1]);
        return found;
    }

    // Every word was an option asked for, or a value of one.
    bool allKnown() const
    {
        for (size_t i = 0; i < m_words.size(); ++i)
            if (std::find(m_used.begin(), m_used.end(), i) == m_used.end())
                return false;
        return true;
    }

    // What followed "--": null-terminated, as argv is.
    char **rest() const { return m_rest; }

private:
    int find(const char *name, int values, int from = 0)
    {
        for (size_t i = size_t(from); i + size_t(values) < m_words.size(); ++i)
            if (std::strcmp(m_words[i], name) == 0) {
                for (size_t used = i; used <= i + size_t(values); ++used)
                    m_used.push_back(used);
                return int(i);
            }
        return -1;
    }

    std::vector<const char *> m_words;
    std::vector<size_t> m_used;
    char **m_rest = nullptr;
};

// What a pace benchmark is asked: how many (runs, intervals: `countName`),
// with a second core kept busy (--busy), each interval's error listed
// (--list).
struct PaceOptions {
    int count;
    bool busy, list;
};

inline PaceOptions paceOptions(Arguments &arguments, const char *countName, int fallback)
{
    return {arguments.number(countName, fallback), arguments.flag("--busy"), arguments.flag("--list")};
}

// The steady clock (CLOCK_MONOTONIC on Linux, the performance counter on
// Windows), in milliseconds and microseconds.
inline double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
inline double nowUs()
{
    return 1e3 * nowMs();
}

// NaN for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One run of an operation, in microseconds: the call alone, and the call
// with what the event loop handled right after it (the repaint of what it
// changed).
struct Lap {
    double callUs = 0, repaintUs = 0;
};

// Times `operation` once: `prepare` and everything pending are done before
// the clock starts, so the figure is the operation and nothing else.
// `settle` handles what is pending, whichever toolkit's loop that is.
template <class Settle, class Prepare, class Operation>
Lap timeOnce(Settle &&settle, Prepare &&prepare, Operation &&operation)
{
    prepare();
    settle();
    const double start = nowUs();
    operation();
    const double called = nowUs();
    settle();
    return {called - start, nowUs() - start};
}

// One figure of a printed line: KEY=VALUE with so many decimals.
struct Field {
    const char *key;
    double value;
    int decimals = 1;
};

// Prints "NAME KEY=VALUE ..." (no NAME when empty) and flushes, so a script
// reading a pipe sees each line as it is made.
inline void printLine(const std::string &name, const std::vector<Field> &fields)
{
    std::string line = name;
    for (const Field &field : fields) {
        char text[96];
        std::snprintf(text, sizeof text, "%s%s=%.*f", line.empty() ? "" : " ", field.key, field.decimals, field.value);
        line += text;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The pace of a run of ticks from their errors in ms (each tick's lateness
// against its interval): with `list` each error on a line first, then
// "intervals=... median_abs_error_ms=... worst_abs_error_ms=...
// median_error_ms=..." and `more` after them.
inline void printPace(const std::vector<double> &errors, bool list, std::initializer_list<Field> more = {})
{
    std::vector<double> magnitudes;
    for (const double e : errors)
        magnitudes.push_back(std::fabs(e));
    const double worst = magnitudes.empty() ? NAN : *std::max_element(magnitudes.begin(), magnitudes.end());
    if (list)
        for (const double e : errors)
            printLine("", {{"error_ms", e, 3}});
    std::vector<Field> fields = {{"intervals", double(errors.size()), 0},
                                 {"median_abs_error_ms", median(magnitudes), 3},
                                 {"worst_abs_error_ms", worst, 3},
                                 {"median_error_ms", median(errors), 3}};
    fields.insert(fields.end(), more.begin(), more.end());
    printLine("", fields);
}

} // namespace bench
