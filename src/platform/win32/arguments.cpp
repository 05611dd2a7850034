#include "platform/win32/arguments.h"

#include <algorithm>
#include <utility>

namespace win32 {

std::vector<std::wstring> SplitCommandLine(std::wstring_view line)
{
    std::vector<std::wstring> words;
    const auto keep = [&words](std::wstring word) { words.push_back(std::move(word)); };
    // The program's name: up to the next quote if it begins with one, else
    // up to a space or tab; backslashes are only part of the path.
    size_t at = 0;
    if (!line.empty() && line[0] == L'"') {
        const size_t end = line.find(L'"', 1);
        keep(std::wstring(line.substr(1, end == line.npos ? line.npos : end - 1)));
        at = end == line.npos ? line.size() : end + 1;
    } else {
        const size_t end = std::min(line.find_first_of(L" \t"), line.size());
        keep(std::wstring(line.substr(0, end)));
        at = end;
    }
    // The rest: words apart by spaces and tabs outside quotes; 2n
    // backslashes before a quote are n and the quote opens or closes,
    // 2n + 1 are n and a quote of the word; a quote that closes, followed by
    // another, is one of the word.
    for (;;) {
        while (at < line.size() && (line[at] == L' ' || line[at] == L'\t'))
            ++at;
        if (at >= line.size())
            break;
        std::wstring word;
        bool quoted = false;
        for (; at < line.size(); ++at) {
            const wchar_t c = line[at];
            if (!quoted && (c == L' ' || c == L'\t'))
                break;
            if (c == L'\\') {
                size_t slashes = 0;
                while (at < line.size() && line[at] == L'\\')
                    ++slashes, ++at;
                if (at < line.size() && line[at] == L'"') {
                    word.append(slashes / 2, L'\\');
                    if (slashes % 2) {
                        word += L'"';
                        continue;
                    }
                } else {
                    word.append(slashes, L'\\');
                    --at;
                    continue;
                }
            }
            if (line[at] != L'"') {
                word += line[at];
            } else if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
                word += L'"';
                ++at;
                quoted = false;
            } else {
                quoted = !quoted;
            }
        }
        keep(std::move(word));
    }
    return words;
}

} // namespace win32
