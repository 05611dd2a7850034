#include "platform/color.h"

#include "platform/form.h"
#include "platform/native.h"
#include "platform/qt/widget.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <utility>

#ifdef IFLESSON_DBUS
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

TColor ResolveColor(TColor color)
{
    if (!color.isSystem())
        return color;
    if (Contrast() == TContrast::High)
        return HighContrastColor(color.system());
    const QColor resolved = ToQColor(color);
    return Rgb(resolved.red(), resolved.green(), resolved.blue());
}

namespace {

// Everything repainted in the look now in force: the lesson's colours set
// again, the toolkit's own widgets given the palette of that look.
void FollowDesktopLook()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *form = dynamic_cast<TForm *>(QtControlOf(window)))
            form->systemColorsChanged();
    QApplication::setPalette(LookPalette(QApplication::style()));
    for (QWidget *widget : QApplication::allWidgets())
        widget->update();
}

#ifdef IFLESSON_DBUS

const QString Portal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Settings = QStringLiteral("org.freedesktop.portal.Settings");
// GNOME's switch, and the portal's own word for the same wish.
const QString GnomeGroup = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString GnomeKey = QStringLiteral("high-contrast");
const QString AppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString AppearanceKey = QStringLiteral("contrast");

// The desktop's contrast setting as its settings portal hands it to any
// program, sandboxed or not, and every change of it as the portal says it.
class PortalContrast : public QObject {
    Q_OBJECT

public:
    bool high() const { return m_gnome || m_appearance; }

    // Asks only a portal that is already running, and only on a session bus
    // that is there: starting either, or waiting for one that does not
    // answer, would hold up the window.
    void start()
    {
        if (!SessionBusThere())
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        // The slot takes a D-Bus variant: a type the connection finds the
        // slot by only once it is registered.
        qRegisterMetaType<QDBusVariant>();
        bus.connect(Portal, PortalPath, Settings, QStringLiteral("SettingChanged"), this,
                    SLOT(settingChanged(QString,QString,QDBusVariant)));
        if (!bus.interface() || !bus.interface()->isServiceRegistered(Portal))
            return;
        QDBusMessage call = QDBusMessage::createMethodCall(Portal, PortalPath, Settings, QStringLiteral("ReadAll"));
        call << QStringList{GnomeGroup, AppearanceGroup};
        const QDBusMessage reply = bus.call(call, QDBus::Block, ReplyMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        QMap<QString, QVariantMap> groups;
        reply.arguments().constFirst().value<QDBusArgument>() >> groups;
        for (auto group = groups.cbegin(); group != groups.cend(); ++group)
            for (auto value = group->cbegin(); value != group->cend(); ++value)
                take(group.key(), value.key(), value.value());
    }

private Q_SLOTS:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
    {
        const bool before = high();
        take(group, key, value.variant());
        if (high() != before)
            FollowDesktopLook();
    }

private:
    // A running portal answers from memory; one that takes longer is stuck.
    static constexpr int ReplyMs = 300;

    // The bus a desktop session has: named in the environment, or the
    // user's bus in the runtime folder. Without either the bus library would
    // launch a bus of its own.
    static bool SessionBusThere()
    {
        if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
            return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
    }

    void take(const QString &group, const QString &key, const QVariant &value)
    {
        if (group == GnomeGroup && key == GnomeKey)
            m_gnome = value.toBool();
        else if (group == AppearanceGroup && key == AppearanceKey)
            m_appearance = value.toUInt() == 1;
    }

    bool m_gnome = false;
    bool m_appearance = false;
};

#endif

// The desktop's wish for high contrast, read once and then kept up to date.
bool DesktopAsksHigh()
{
#ifdef IFLESSON_DBUS
    static QPointer<PortalContrast> portal;
    if (!portal && qApp) {
        portal = new PortalContrast;
        portal->setParent(qApp);
        portal->start();
    }
    return portal && portal->high();
#else
    return false;
#endif
}

} // namespace

// A program drawn offscreen has no desktop whose look it would follow.
TContrast native::DesktopContrast(bool requested)
{
    if (requested)
        return TContrast::High;
    if (!qApp || QGuiApplication::platformName() == u"offscreen")
        return TContrast::Standard;
    return DesktopAsksHigh() ? TContrast::High : TContrast::Standard;
}

#ifdef IFLESSON_DBUS
#include "color.moc"
#endif
