#pragma once

#include <QApplication>

#include <thread>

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

    // False, after printing why, when no window can be opened here.
    static bool displayAvailable();

    // Shows the program's first window, known to the desktop by the entry's id.
    void showMainWindow(QWidget &window);
};
