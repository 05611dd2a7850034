#include "platform/application.h"

#include "platform/font.h"
#include "version.h"

#include <QCommandLineParser>
#include <QRegularExpression>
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

namespace {

constexpr int minPace = 100, maxPace = 10000;
constexpr double minScale = 0.5, maxScale = 4;

// The toolkit's own options, which it takes out of the command line when the
// application object is made; those in the first list take a value.
bool isToolkitOption(const QString &argument, bool &takesValue, bool &choosesDisplay)
{
    static const QStringList withValue = {
        u"platform"_qs, u"platformpluginpath"_qs, u"platformtheme"_qs, u"plugin"_qs, u"qwindowgeometry"_qs,
        u"geometry"_qs, u"qwindowtitle"_qs,       u"title"_qs,         u"qwindowicon"_qs, u"icon"_qs,
        u"session"_qs,  u"display"_qs,            u"name"_qs,          u"visual"_qs,   u"style"_qs,
        u"stylesheet"_qs,
    };
    static const QStringList alone = {u"reverse"_qs, u"sync"_qs,     u"widgetcount"_qs,
                                      u"nograb"_qs,  u"dograb"_qs,   u"testability"_qs};
    static const QStringList withEquals = {u"style="_qs, u"stylesheet="_qs, u"qmljsdebugger="_qs};
    // "-name" and "--name" alike.
    QString name = argument.startsWith(u"--") ? argument.mid(2) : argument.mid(1);
    takesValue = withValue.contains(name);
    choosesDisplay = name == u"platform" || name == u"display";
    if (takesValue || alone.contains(name))
        return true;
    return std::any_of(withEquals.cbegin(), withEquals.cend(),
                       [&](const QString &prefix) { return name.startsWith(prefix); });
}

int usageError(const QString &message)
{
    std::fprintf(stderr, "if-lesson: %s\n", qPrintable(message));
    return 2;
}

QString withoutDashes(const QString &argument)
{
    qsizetype dashes = 0;
    while (dashes < argument.size() && argument[dashes] == u'-')
        ++dashes;
    return argument.mid(dashes).section(u'=', 0, 0);
}

} // namespace

TCommandLine TApplication::readCommandLine(int argc, char **argv)
{
    TCommandLine result;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        bool takesValue = false, choosesDisplay = false;
        if (i > 0 && argument.startsWith(u'-') && isToolkitOption(argument, takesValue, choosesDisplay)) {
            if (takesValue)
                ++i;
            result.displayChosen = result.displayChosen || choosesDisplay;
            continue;
        }
        arguments << argument;
    }

    QCommandLineParser parser;
    // Long options with one dash too, as the toolkit's own are written.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        u"A lesson on the conditional statement: a ten-line Pascal program, played one statement at a time."_qs);
    const QCommandLineOption help({u"h"_qs, u"help"_qs}, u"Show this help and exit."_qs);
    const QCommandLineOption version({u"v"_qs, u"version"_qs}, u"Show the version and exit."_qs);
    const QCommandLineOption scale(
        u"scale"_qs,
        u"Enlarge the whole window by FACTOR, %1 to %2, e.g. 1.5 for a projector."_qs.arg(minScale).arg(maxScale),
        u"FACTOR"_qs);
    const QCommandLineOption pace(
        u"pace"_qs,
        u"The automatic run's interval in milliseconds, %1 to %2 (default 1000)."_qs.arg(minPace).arg(maxPace),
        u"MS"_qs);
    parser.addOptions({help, version, scale, pace});

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // Named as it was typed.
            const auto typed = std::find_if(arguments.cbegin() + 1, arguments.cend(), [&](const QString &a) {
                return a.startsWith(u'-') && unknown.contains(withoutDashes(a));
            });
            const QString name = typed != arguments.cend() ? typed->section(u'=', 0, 0) : u"--"_qs + unknown.first();
            result.exitCode = usageError(u"unknown option '%1'"_qs.arg(name));
        } else {
            QString error = parser.errorText();
            if (!error.isEmpty())
                error[0] = error[0].toLower();
            if (error.endsWith(u'.'))
                error.chop(1);
            result.exitCode = usageError(error);
        }
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.exitCode = usageError(u"unexpected argument '%1'"_qs.arg(parser.positionalArguments().first()));
        return result;
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // The usage line names the program as it is installed.
        text = u"Usage: if-lesson [options]"_qs + text.mid(text.indexOf(u'\n'));
        text += u"\nThe toolkit's own options (-platform, -display, -style, -reverse ...) pass through to it.\n"_qs;
        std::fputs(text.toLocal8Bit().constData(), stdout);
        result.exitCode = 0;
        return result;
    }
    if (parser.isSet(version)) {
        std::fputs(IFLESSON_NAME " " IFLESSON_VERSION "\n", stdout);
        result.exitCode = 0;
        return result;
    }
    if (parser.isSet(scale)) {
        const QString value = parser.value(scale);
        static const QRegularExpression decimal(u"^[0-9]{1,6}(\\.[0-9]{1,6})?$"_qs);
        if (!decimal.match(value).hasMatch()) {
            result.exitCode = usageError(u"--scale: '%1' is not a number (write it like 1.5)"_qs.arg(value));
            return result;
        }
        result.scale = value.toDouble();
        if (result.scale < minScale || result.scale > maxScale) {
            result.exitCode =
                usageError(u"--scale: %1 is out of range (%2 to %3)"_qs.arg(value).arg(minScale).arg(maxScale));
            return result;
        }
    }
    if (parser.isSet(pace)) {
        const QString value = parser.value(pace);
        static const QRegularExpression whole(u"^[0-9]{1,9}$"_qs);
        if (!whole.match(value).hasMatch()) {
            result.exitCode = usageError(u"--pace: '%1' is not a whole number of milliseconds"_qs.arg(value));
            return result;
        }
        result.pace = value.toInt();
        if (result.pace < minPace || result.pace > maxPace) {
            result.exitCode =
                usageError(u"--pace: %1 is out of range (%2 to %3 ms)"_qs.arg(value).arg(minPace).arg(maxPace));
            return result;
        }
    }
    return result;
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
