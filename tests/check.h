#pragma once

// A small test harness for tests that need no toolkit, so that they build and
// run on every platform the lesson does.
//
//     TEST_CASE("name") {
//         for (const auto &row : table) {
//             const check::Row named(row.name); // failures inside name the row
//             CHECK_EQ(f(row.input), row.expected);
//         }
//     }
//     int main(int argc, char **argv) { return check::run(argc, argv); }
//
// A failed check prints file:line, the expression and both values, and the
// case goes on. Arguments choose the cases whose name contains one of them.
// The last line is "N passed, N failed", counting cases; the exit status is 0
// only when none failed and at least one ran.

#include "platform/types.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace check {

struct Case {
    const char *name;
    void (*body)();
};

inline std::vector<Case> &cases()
{
    static std::vector<Case> all;
    return all;
}

struct Registrar {
    Registrar(const char *name, void (*body)()) { cases().push_back({name, body}); }
};

// The case being run: its name, its failures, the rows it is inside.
struct Current {
    const char *name = "";
    int failures = 0;
    std::vector<std::string> rows;
};

inline Current &current()
{
    static Current state;
    return state;
}

// Names a row of a table in the messages of the checks that fail while it lives.
class Row {
public:
    explicit Row(std::string name) { current().rows.push_back(std::move(name)); }
    ~Row() { current().rows.pop_back(); }
    Row(const Row &) = delete;
    Row &operator=(const Row &) = delete;
};

// Text in quotes, control bytes and backslashes escaped.
inline std::string quoted(std::string_view bytes)
{
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\\') {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

inline std::string show(std::string_view text) { return quoted(text); }
inline std::string show(const char *text) { return quoted(text); }
inline std::string show(const std::string &text) { return quoted(text); }
inline std::string show(const String &text) { return "u" + quoted(ToUtf8(text)); }
inline std::string show(std::u16string_view text) { return show(String(text)); }
inline std::string show(bool value) { return value ? "true" : "false"; }

inline std::string show(const char16_t *text) { return show(String(text)); }

template <class T>
    requires std::is_arithmetic_v<T>
std::string show(T value)
{
    char digits[32];
    char *end = digits;
    if constexpr (std::is_floating_point_v<T>)
        end = std::to_chars(digits, digits + sizeof digits, double(value)).ptr;
    else if constexpr (std::is_signed_v<T>)
        end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value)).ptr;
    else
        end = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned long long>(value)).ptr;
    return std::string(digits, end);
}

template <class T>
std::string show(const std::optional<T> &value)
{
    return value ? show(*value) : "nullopt";
}

inline void fail(const char *file, int line, const std::string &what)
{
    ++current().failures;
    std::string where;
    for (const std::string &row : current().rows)
        where += " [" + row + "]";
    std::printf("%s:%d: FAIL in \"%s\"%s\n    %s\n", file, line, current().name, where.c_str(), what.c_str());
}

inline void isTrue(bool value, const char *file, int line, const char *expression)
{
    if (!value)
        fail(file, line, std::string("CHECK(") + expression + ")");
}

template <class A, class B>
void areEqual(const A &a, const B &b, const char *file, int line, const char *textA, const char *textB)
{
    if (!(a == b))
        fail(file, line, std::string("CHECK_EQ(") + textA + ", " + textB + ")\n      left:  " + show(a)
                             + "\n      right: " + show(b));
}

inline bool chosen(const Case &c, int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(c.name).find(argv[i]) != std::string_view::npos)
            return true;
    }
    return argc < 2;
}

inline int run(int argc, char **argv)
{
    int passed = 0, failed = 0;
    for (const Case &c : cases()) {
        if (!chosen(c, argc, argv))
            continue;
        current() = Current{};
        current().name = c.name;
        try {
            c.body();
        } catch (const std::exception &e) {
            fail(__FILE__, __LINE__, std::string("threw: ") + e.what());
        } catch (...) {
            fail(__FILE__, __LINE__, "threw something that is not a std::exception");
        }
        ++(current().failures ? failed : passed);
    }
    if (passed + failed == 0)
        std::printf("no test case matches the names given\n");
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 && passed > 0 ? 0 : 1;
}

} // namespace check

#define CHECK_JOIN2_(a, b) a##b
#define CHECK_JOIN_(a, b) CHECK_JOIN2_(a, b)

#define TEST_CASE(name)                                                                                       \
    static void CHECK_JOIN_(check_case_, __LINE__)();                                                         \
    static const check::Registrar CHECK_JOIN_(check_registrar_, __LINE__){name,                               \
                                                                           &CHECK_JOIN_(check_case_, __LINE__)}; \
    static void CHECK_JOIN_(check_case_, __LINE__)()

#define CHECK(condition) check::isTrue(static_cast<bool>(condition), __FILE__, __LINE__, #condition)
#define CHECK_EQ(a, b) check::areEqual((a), (b), __FILE__, __LINE__, #a, #b)
