#pragma once

#include <QApplication>

#include <optional>
#include <thread>

// What the command line asks of the lesson.
struct TCommandLine {
    // Set when there is nothing more to do: the help or the version was
    // shown, or a usage error reported.
    std::optional<int> exitCode;
    double scale = 0; // 0: as the desktop has it
    int pace = 0;     // the automatic run's interval in ms; 0: the lesson's own
    // -platform or -display was given: the toolkit is told where to open.
    bool displayChosen = false;
};

// Reads the desktop's font configuration on a second thread. The toolkit reads
// it on the first use of a font, on the main thread, once it has connected to
// the display; started before the toolkit, it is ready by then.
class FontConfigPreload {
protected:
    FontConfigPreload();
    ~FontConfigPreload();
    // Waits until the configuration is read.
    void waitForFontConfig();

private:
    std::thread m_reader;
};

// The program's application object: one look on every desktop, and a clear
// one-line message instead of a crash when there is no display to open.
class TApplication : private FontConfigPreload, public QApplication {
public:
    TApplication(int &argc, char **argv);

    // Reads the program's own options, leaving the toolkit's to it. Needs no
    // display, so it runs before the application object exists.
    static TCommandLine readCommandLine(int argc, char **argv);
    // Enlarges every window by `factor`, as the toolkit's own scale factor
    // does. Only before the application object exists.
    static void setScaleFactor(double factor);

    // False, after printing why, when no window can be opened here.
    static bool displayAvailable(const TCommandLine &options);

    // Shows the program's first window, known to the desktop by the entry's id.
    void showMainWindow(QWidget &window);
};
