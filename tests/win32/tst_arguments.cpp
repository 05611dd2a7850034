// The program's command line is split as the system's CommandLineToArgvW
// splits it, without loading shell32 for it: here the two are compared, on
// lines that hold each of the rules (quotes, backslashes before them and
// elsewhere, a quote that closes followed by another, spaces and tabs, the
// program's own name) and on many lines made of those characters at random.

#define DOCTEST_CONFIG_IMPLEMENT
#include "testing.h"

#include "platform/win32/arguments.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> SystemSplit(const std::wstring &line)
{
    int count = 0;
    LPWSTR *words = CommandLineToArgvW(line.c_str(), &count);
    REQUIRE(words);
    std::vector<std::wstring> split(words, words + count);
    LocalFree(words);
    return split;
}

std::string Shown(const std::vector<std::wstring> &words)
{
    std::string text;
    for (const std::wstring &word : words) {
        text += '<';
        for (const wchar_t c : word)
            text += c < 0x80 ? char(c) : '?';
        text += '>';
    }
    return text;
}

void Compare(const std::wstring &line)
{
    const std::vector<std::wstring> expected = SystemSplit(line), got = win32::SplitCommandLine(line);
    INFO("line: ", Shown({line}));
    CHECK_EQ(Shown(got), Shown(expected));
    CHECK(got == expected);
}

} // namespace

TEST_CASE("each rule splits as the system splits")
{
    const wchar_t *lines[] = {
        L"if-lesson.exe",
        L"\"C:\\Program Files\\if-lesson\\if-lesson.exe\" --scale 1.5",
        L"\"C:\\Program Files\\if-lesson\\if-lesson.exe\"--scale",
        L"C:\\a\\b.exe x\\\\",
        L"a.exe  one two\tthree ",
        L"a.exe \t",
        L"a.exe\tb",
        L"a.exe \"one two\"",
        L"a.exe \"a b",
        L"a.exe \"\"",
        L"a.exe \"\" \"\"",
        L"a.exe a\\\\\\\\\"b c\"",
        L"a.exe a\\\\\\\"b",
        L"a.exe a\\\"b",
        L"a.exe a\\b\\",
        L"a.exe \"a\\\\\" b",
        L"a.exe \"x\"y\"z\"",
        L"a.exe \"a\"\"b\" c",
        L"a.exe \"a\"\"\"b\"",
        L"a.exe \"\"\"\" q",
        L"a.exe x\"\" y",
        L"a.exe --contrast high --scale=2",
        L"a.exe Введите \"число x\"",
    };
    for (const wchar_t *line : lines)
        Compare(line);
}

TEST_CASE("lines of quotes, backslashes, spaces and tabs at random split as the system splits")
{
    const wchar_t alphabet[] = {L'a', L'b', L' ', L'\t', L'"', L'\\'};
    std::uint32_t state = 20261217;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < 5000; ++i) {
        // The program's name as Windows writes it, then arguments.
        std::wstring line = (next() % 2) ? L"\"C:\\a b\\p.exe\"" : L"p.exe";
        const size_t length = next() % 16;
        for (size_t j = 0; j < length; ++j)
            line += alphabet[next() % std::size(alphabet)];
        Compare(line);
    }
}

int main(int argc, char **argv)
{
    return testing::run(argc, argv);
}
