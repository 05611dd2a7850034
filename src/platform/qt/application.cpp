#include "platform/application.h"

#include "platform/form.h"
#include "platform/qt/toolkitoptions.h"
#include "platform/qt/widget.h"
#include "version.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#ifdef IFLESSON_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// What the toolkit said while it tried to open the display.
struct StartupReport {
    // The platform plugins tried, in order; true for one that is not installed.
    QList<std::pair<QString, bool>> plugins;
    QString xDisplay;       // set when the X display did not answer
    bool xRefused = false;
    bool waylandRefused = false;
};
StartupReport startupReport;

QString quotedName(const QString &message)
{
    const qsizetype first = message.indexOf(u'"');
    const qsizetype last = message.indexOf(u'"', first + 1);
    return first < 0 || last < 0 ? QString() : message.mid(first + 1, last - first - 1);
}

// The Debian package that brings a platform plugin.
QString pluginPackage(const QString &plugin)
{
    if (plugin == u"xcb")
        return QStringLiteral("qt6-qpa-plugins");
    if (plugin.startsWith(u"wayland"))
        return QStringLiteral("qt6-wayland");
    return {};
}

QString startupFailure()
{
    const StartupReport &report = startupReport;
    QStringList causes;
    for (const auto &[plugin, missing] : report.plugins) {
        if (missing) {
            const QString package = pluginPackage(plugin);
            causes << (package.isEmpty()
                           ? QStringLiteral("there is no platform plugin \"%1\"").arg(plugin)
                           : QStringLiteral("the platform plugin \"%1\" is not installed (package %2)").arg(plugin, package));
        } else if (plugin == u"xcb" && report.xRefused) {
            causes << (report.xDisplay.isEmpty() ? QStringLiteral("DISPLAY is not set")
                                                 : QStringLiteral("the X display \"%1\" does not answer").arg(report.xDisplay));
        } else if (plugin.startsWith(u"wayland") && report.waylandRefused) {
            const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
            causes << (name.isEmpty() ? QStringLiteral("WAYLAND_DISPLAY is not set and \"wayland-0\" does not answer")
                                      : QStringLiteral("the Wayland display \"%1\" does not answer").arg(name));
        } else {
            causes << QStringLiteral("the platform plugin \"%1\" could not be started").arg(plugin);
        }
    }
    if (causes.isEmpty())
        causes << QStringLiteral("no platform plugin could be started");
    return causes.join(u"; ");
}

// While the display is being opened the toolkit's own complaints are held
// back and read for their cause; if it gives up, one plain line names it
// instead of a crash dump.
void startupMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    StartupReport &report = startupReport;
    const QLatin1StringView category(context.category ? context.category : "");
    if (type != QtFatalMsg) {
        if (message.startsWith(u"Could not find the Qt platform plugin"))
            report.plugins.append({quotedName(message), true});
        else if (message.startsWith(u"Could not load the Qt platform plugin"))
            report.plugins.append({quotedName(message), false});
        else if (category == QLatin1StringView("qt.qpa.xcb") && message.startsWith(u"could not connect to display")) {
            report.xRefused = true;
            report.xDisplay = message.mid(qsizetype(sizeof "could not connect to display")).trimmed();
        } else if (message.startsWith(u"Failed to create wl_display"))
            report.waylandRefused = true;
        return;
    }
    std::fprintf(stderr, "if-lesson: cannot open the window: %s\n", qPrintable(startupFailure()));
    std::_Exit(EXIT_FAILURE);
}

} // namespace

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

FontConfigPreload::FontConfigPreload()
{
#ifdef __GLIBC__
    // One heap for every thread. Each further thread (this reader, the
    // toolkit's event reader, its bus connection, the painter's helpers)
    // would otherwise get a heap of its own, whose pages stay with it; the
    // lesson's threads allocate little, so they hardly ever wait for it.
    mallopt(M_ARENA_MAX, 1);
#endif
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

TCommandLine TApplication::readCommandLine(int argc, char **argv)
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]).toStdString());
    TCommandLine options = ReadCommandLine(arguments, QtToolkitOption);
    std::fputs(options.output.c_str(), stdout);
    std::fputs(options.error.c_str(), stderr);
    return options;
}

void TApplication::setScaleFactor(double factor)
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
}

bool TApplication::displayAvailable(const TCommandLine &options)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!options.displayChosen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "if-lesson: cannot open the window: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
        return false;
    }
#endif
    return true;
}

// The program's application object: one look on every desktop, and a clear
// one-line message instead of a crash when there is no display to open.
struct TApplication::Native : private FontConfigPreload, public QApplication {
    Native(int &argc, char **argv) : QApplication((qInstallMessageHandler(startupMessages), argc), argv)
    {
        qInstallMessageHandler(nullptr);
        waitForFontConfig();
        setApplicationName(QStringLiteral(IFLESSON_NAME));
        setApplicationVersion(QStringLiteral(IFLESSON_VERSION));
        // The desktop entry's id: on Wayland it is the window's app_id, by
        // which the dock finds the entry and its icon.
        setDesktopFileName(QStringLiteral(IFLESSON_APP_ID));
        // The same look and colours on every desktop the lesson is shown on.
        setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        setPalette(LookPalette(style()));
        // What names no face of its own (the prompt, a message box, an
        // editor's empty page) uses the dialog face too: no other face to
        // load at start.
        setFont(ToQFont(TFont{}));
    }
};

TApplication::TApplication(int &argc, char **argv) : m_native(std::make_unique<Native>(argc, argv)) {}

TApplication::~TApplication() = default;

int TApplication::run()
{
    return QApplication::exec();
}

void TApplication::processMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool TApplication::processMessagesUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, int(std::min<qint64>(left, 10)));
    }
    return true;
}

void TApplication::showMainWindow(TForm &form)
{
    QWidget &window = *QtWidget(&form);
    // On X11 the dock matches the window to its entry by the class part of
    // WM_CLASS, which the toolkit takes from the application name when it
    // makes the first window. The name is the entry's id just for that
    // moment; elsewhere (a message box's title) the program is if-lesson.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QGuiApplication::desktopFileName());
    window.show();
    QCoreApplication::setApplicationName(name);
}
