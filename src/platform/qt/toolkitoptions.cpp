/*
 * Classifies one command-line argument as a toolkit option or not, by looking its name up in fixed
 * lists, and tells whether a separate value follows it.
 */
#include "platform/qt/toolkitoptions.h"

#include <algorithm>

namespace {

constexpr std::string_view withValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "session", "display", "name", "visual", "style",
    "stylesheet",
};
constexpr std::string_view alone[] = {"reverse", "sync", "widgetcount", "nograb", "dograb", "testability"};
// Taken with their value after "=" only.
constexpr std::string_view withEquals[] = {"style=", "stylesheet=", "qmljsdebugger="};

// Compares whole names, so "styles" doesn't match "style".
bool listed(const auto &list, std::string_view name)
{
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

} // namespace

TToolkitOption QtToolkitOption(std::string_view argument)
{
    if (!argument.starts_with('-'))
        return {};
    // "--style=fusion" becomes "style=fusion": known by its prefix, but takesValue stays false
    // because the value is already inside. "-style" takes the next argument as its value.
    const std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
    TToolkitOption option;
    option.takesValue = listed(withValue, name);
    // Just the bare names count here; "platform=x" matches none of the lists.
    option.choosesDisplay = name == "platform" || name == "display";
    option.known = option.takesValue || listed(alone, name)
                   || std::any_of(std::begin(withEquals), std::end(withEquals),
                                  [&](std::string_view prefix) { return name.starts_with(prefix); });
    return option;
}
