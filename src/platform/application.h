#pragma once

#include <QApplication>

// The program's application object: one look on every desktop, and a clear
// one-line message instead of a crash when there is no display to open.
class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);

    // False, after printing why, when no window can be opened here.
    static bool displayAvailable();
};
