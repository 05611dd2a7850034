#pragma once

#include "platform/commandline.h"

#include <functional>
#include <memory>

class TForm;

// The program's application object and its message loop.
class TApplication {
public:
    TApplication(int &argc, char **argv);
    ~TApplication();

    // Reads the program's own options, leaving the toolkit's to it, and
    // shows the help, the version or a usage error where this desktop shows
    // them. Needs no display, so it runs before the application object.
    static TCommandLine readCommandLine(int argc, char **argv);
    // Enlarges every window by `factor`. Only before the application object.
    static void setScaleFactor(double factor);
    // False, after saying why, when no window can be opened here.
    static bool displayAvailable(const TCommandLine &options);

    // Shows the program's first window, known to the desktop by the program's id.
    void showMainWindow(TForm &form);
    // Runs until the last window is closed; the exit status.
    int run();

    // Handles the events that are waiting, then returns.
    static void processMessages();
    // Handles events, timer ticks included, until `done` or `timeoutMs` have
    // passed; whether `done` came true.
    static bool processMessagesUntil(const std::function<bool()> &done, int timeoutMs);

private:
    struct Native;
    std::unique_ptr<Native> m_native;
};
