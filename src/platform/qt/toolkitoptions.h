#pragma once

#include "platform/commandline.h"

#include <string_view>

// The toolkit's own options, which it takes out of the command line itself
// when the application object is made: "-name" and "--name" alike.
TToolkitOption QtToolkitOption(std::string_view argument);
