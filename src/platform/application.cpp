#include "platform/application.h"

#include "platform/font.h"
#include "version.h"

#include <QStyle>
#include <QWidget>
#include <QStyleFactory>

#ifdef IFLESSON_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace {

// While the display is being opened the toolkit's own complaints are held
// back; if it gives up, one plain line says why instead of a crash dump.
void startupMessages(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type != QtFatalMsg)
        return;
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr, "if-lesson: cannot open a window on display \"%s\"\n", display.constData());
    std::_Exit(EXIT_FAILURE);
}

} // namespace

FontConfigPreload::FontConfigPreload()
{
#ifdef IFLESSON_FONTCONFIG
    try {
        // FcInit is safe to race: should the toolkit get there first, one of
        // the two configurations read is dropped.
        m_reader = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread: the toolkit reads the configuration itself, later.
    }
#endif
}

FontConfigPreload::~FontConfigPreload()
{
    waitForFontConfig();
}

void FontConfigPreload::waitForFontConfig()
{
    if (m_reader.joinable())
        m_reader.join();
}

bool TApplication::displayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "if-lesson: no display to open the window on (DISPLAY is not set)\n");
        return false;
    }
#endif
    return true;
}

TApplication::TApplication(int &argc, char **argv)
    : QApplication((qInstallMessageHandler(startupMessages), argc), argv)
{
    qInstallMessageHandler(nullptr);
    waitForFontConfig();
    setApplicationName(QStringLiteral(IFLESSON_NAME));
    setApplicationVersion(QStringLiteral(IFLESSON_VERSION));
    // The desktop entry's id: on Wayland it is the window's app_id, by which
    // the dock finds the entry and its icon.
    setDesktopFileName(QStringLiteral(IFLESSON_APP_ID));
    // The same look and colours on every desktop the lesson is shown on.
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setPalette(style()->standardPalette());
    // What names no face of its own (the prompt, a message box, an editor's
    // empty page) uses the dialog face too: no other face to load at start.
    setFont(TFont{}.toQFont());
}

void TApplication::showMainWindow(QWidget &window)
{
    // On X11 the dock matches the window to its entry by the class part of
    // WM_CLASS, which the toolkit takes from the application name when it
    // makes the first window. The name is the entry's id just for that
    // moment; elsewhere (a message box's title) the program is if-lesson.
    const QString name = applicationName();
    setApplicationName(desktopFileName());
    window.show();
    setApplicationName(name);
}
