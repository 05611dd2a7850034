#pragma once

// The command line split into words as CommandLineToArgvW splits it, here:
// shell32, loaded for that one call, would cost every start more than all
// the rest of reading the command line.

#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// The program's name first, then each argument; never empty for a line
// that names a program.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);

} // namespace win32
