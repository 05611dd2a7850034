#include "platform/application.h"

#include <QStyle>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>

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
    setApplicationName(QStringLiteral("if-lesson"));
    setApplicationVersion(QStringLiteral("1.0.0"));
    // The same look and colours on every desktop the lesson is shown on.
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setPalette(style()->standardPalette());
}
