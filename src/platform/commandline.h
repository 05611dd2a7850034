#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the command line asks of the lesson. The texts are returned, not
// printed, so that a program without a console can show them its own way.
struct TCommandLine {
    // Set when there is nothing more to do: the help or the version was
    // asked for, or a usage error found.
    std::optional<int> exitCode;
    std::string output; // for standard output: the help or the version
    std::string error;  // for standard error: one line, "if-lesson: ..." and a newline
    double scale = 0;   // 0: as the desktop has it
    int pace = 0;       // the automatic run's interval in ms; 0: the lesson's own
    bool highContrast = false; // --contrast high, whatever the desktop's setting
    // The toolkit was told where to open the window (-platform, -display).
    bool displayChosen = false;
};

// What the toolkit makes of an argument that starts with "-".
struct TToolkitOption {
    bool known = false;          // the toolkit's own: the program leaves it alone
    bool takesValue = false;     // the next argument is its value
    bool choosesDisplay = false; // it says where the window opens
};
using TToolkitOptions = std::function<TToolkitOption(std::string_view argument)>;

// Reads the program's own options from `arguments` (the program's name
// first, UTF-8), skipping those that `toolkitOption` says are the toolkit's.
// Needs no display.
TCommandLine ReadCommandLine(const std::vector<std::string> &arguments, const TToolkitOptions &toolkitOption = {});
