#include "platform/application.h"

#include "platform/font.h"

#include <QStyle>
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
    setApplicationName(QStringLiteral("if-lesson"));
    setApplicationVersion(QStringLiteral("1.0.0"));
    // The same look and colours on every desktop the lesson is shown on.
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setPalette(style()->standardPalette());
    // What names no face of its own (the prompt, a message box, an editor's
    // empty page) uses the dialog face too: no other face to load at start.
    setFont(TFont{}.toQFont());
}
