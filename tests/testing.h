#pragma once

// doctest for the tests that need no toolkit, and how the layer's values print
// in its messages. Each test program defines DOCTEST_CONFIG_IMPLEMENT before
// including this, and its main ends with testing::run.
//
//     TEST_CASE("name") {
//         for (const auto &row : table) {
//             INFO(row.name); // failures inside name the row
//             CHECK_EQ(f(row.input), row.expected);
//         }
//     }

#include "platform/types.h"

#include <doctest/doctest.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace testing {

// Text in quotes, control bytes, quotes and backslashes escaped, so that a
// stray blank, line break or invalid byte shows.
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

inline doctest::String text(const std::string &bytes)
{
    return doctest::String(bytes.data(), static_cast<doctest::String::size_type>(bytes.size()));
}

inline doctest::String quotedUtf16(std::u16string_view text16)
{
    return text("u" + testing::quoted(ToUtf8(String(text16))));
}

// How many cases the last run chose.
inline unsigned &casesChosen()
{
    static unsigned count = 0;
    return count;
}

struct ChosenCounter : doctest::IReporter {
    explicit ChosenCounter(const doctest::ContextOptions &) {}
    void test_run_end(const doctest::TestRunStats &stats) override { casesChosen() = stats.numTestCasesPassingFilters; }
    void report_query(const doctest::QueryData &) override {}
    void test_run_start() override {}
    void test_case_start(const doctest::TestCaseData &) override {}
    void test_case_reenter(const doctest::TestCaseData &) override {}
    void test_case_end(const doctest::CurrentTestCaseStats &) override {}
    void test_case_exception(const doctest::TestCaseException &) override {}
    void subcase_start(const doctest::SubcaseSignature &) override {}
    void subcase_end() override {}
    void log_assert(const doctest::AssertData &) override {}
    void log_message(const doctest::MessageData &) override {}
    void test_case_skipped(const doctest::TestCaseData &) override {}
};

// The cases the command line chooses (-tc=, -sc=, ... as doctest reads
// them); the status is 0 only when none failed and at least one ran, so a
// mistyped filter does not pass.
inline int run(int argc, char **argv)
{
    doctest::Context context;
#ifdef __EMSCRIPTEN__
    // A page or a pipe from node shows no colours, only their codes.
    context.setOption("no-colors", true);
#endif
    context.applyCommandLine(argc, argv);
    casesChosen() = 0;
    const int status = context.run();
    if (context.shouldExit() || status != 0)
        return status;
    if (casesChosen() == 0) {
        std::printf("no test case matches the names given\n");
        return 1;
    }
    return 0;
}

} // namespace testing

DOCTEST_REGISTER_LISTENER("chosen", 1, testing::ChosenCounter);

namespace doctest {

template <>
struct StringMaker<std::string> {
    static String convert(const std::string &bytes) { return testing::text(testing::quoted(bytes)); }
};

template <>
struct StringMaker<std::string_view> {
    static String convert(std::string_view bytes) { return testing::text(testing::quoted(bytes)); }
};

// A C string prints as its text, not its address.
template <>
struct StringMaker<const char *> {
    static String convert(const char *bytes) { return bytes ? testing::text(testing::quoted(bytes)) : "nullptr"; }
};

// The layer's String, as UTF-8.
template <>
struct StringMaker<::String> {
    static String convert(const ::String &text16) { return testing::quotedUtf16(text16); }
};

template <>
struct StringMaker<std::u16string_view> {
    static String convert(std::u16string_view text16) { return testing::quotedUtf16(text16); }
};

template <>
struct StringMaker<const char16_t *> {
    static String convert(const char16_t *text16) { return text16 ? testing::quotedUtf16(text16) : "nullptr"; }
};

// A literal, without its terminating nul.
template <std::size_t N>
struct StringMaker<char16_t[N]> {
    static String convert(const char16_t (&text16)[N])
    {
        return testing::quotedUtf16(std::u16string_view(text16, N && !text16[N - 1] ? N - 1 : N));
    }
};

template <std::size_t N>
struct StringMaker<const char16_t[N]> : StringMaker<char16_t[N]> {};

template <class T>
struct StringMaker<std::optional<T>> {
    static String convert(const std::optional<T> &value) { return value ? toString(*value) : "nullopt"; }
};

} // namespace doctest
