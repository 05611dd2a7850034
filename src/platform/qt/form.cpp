/*
 * Implements the native window behind a form: the form reports changes, and the overrides read its
 * current state back and pass it to Qt. The window has a fixed size and is centred once, on its
 * first show. Announcements take a path of their own: texts gather in a list, a zero-delay timer
 * joins them once control is back in the event loop, and a hidden child widget is shown again
 * under the joined name so that a screen reader speaks it.
 */
#include "platform/form.h"

#include "platform/qt/accessible.h"
#include "platform/qt/control.h"
#include "platform/qt/paint.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>

namespace {

// Says what it is named when it appears: a notification a screen reader
// speaks at once. It has no size and draws nothing.
class Announcer : public QWidget {
public:
    using QWidget::QWidget;
};

// Announcer has no meta-object of its own, so the class name Qt passes in is that of a plain
// QWidget and can't pick it out; the cast does. Null leaves other objects to the other factories.
QAccessibleInterface *AnnouncerFactory(const QString &, QObject *object)
{
    if (auto *announcer = dynamic_cast<Announcer *>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

class QtForm final : public QtControl<TNativeForm> {
public:
    // CustomizeWindowHint switches off the default decorations, so the title bar asks for a close
    // button but no minimise or maximise button.
    explicit QtForm(TForm &form)
        : QtControl(form, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
          m_form(form)
    {
    }

    // A window named by its caption.
    QAccessibleInterface *createAccessible() override { return new ControlAccessible(this, QAccessible::Window); }

    // New bounds neither move nor resize the window: its size comes from clientSizeChanged() and
    // its first position from showEvent().
    void boundsChanged(const TRect &) override {}
    void clientSizeChanged() override { setFixedSize(m_form.width(), m_form.height()); }
    void textChanged(const String &) override { setWindowTitle(ToQString(m_form.caption())); }

    // One picture per size; the desktop picks the size it shows.
    void iconChanged() override
    {
        QIcon icon;
        // An icon named "app" is looked up as ":/icons/app-16.png", then 24, 32 and 48.
        for (const int size : {16, 24, 32, 48})
            icon.addPixmap(QPixmap::fromImage(
                ReadPicture(u":/icons/"_qs + ToQString(m_form.icon()) + u'-' + QString::number(size) + u".png"_qs)));
        setWindowIcon(icon);
    }

    void tabOrderChanged(const std::vector<TControl *> &order) override
    {
        QWidget *previous = nullptr;
        for (const TControl *control : order) {
            QWidget *target = QtFocusWidget(control);
            if (!target)
                continue;
            // Qt takes the order as pairs, so each target is linked to the last one found. For A,
            // a control with no focus widget, and C, the one link made is A to C.
            if (previous)
                QWidget::setTabOrder(previous, target);
            previous = target;
        }
    }

    void focusWindow() override { setFocus(Qt::OtherFocusReason); }
    void showWindow() override { show(); }
    void closeWindow() override { close(); }
    bool windowShown() const override { return isVisible(); }

    void announce(const String &text) override
    {
        if (!QAccessible::isActive())
            return;
        // An empty list means no timer is pending, so the first text of a batch starts one and
        // later texts just join the list.
        if (m_announced.isEmpty())
            QTimer::singleShot(0, this, [this] { sayAnnounced(); });
        m_announced.append(ToQString(text).trimmed());
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QtControl::showEvent(event);
        if (m_placed)
            return;
        // Set before the screen is looked up, so centring is tried once and a window shown again
        // stays where the user left it.
        m_placed = true;
        const QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!where)
            return;
        const QRect desktop = where->virtualGeometry();
        // The frame may not be known yet at the first show, so the size is never taken smaller
        // than the window's own. On a 1920 by 1080 desktop, whose centre is (959, 539), a 400 by
        // 300 window goes to (759, 389).
        const QSize outer = frameGeometry().size().expandedTo(size());
        move(desktop.center() - QPoint(outer.width() / 2, outer.height() / 2));
    }

private:
    // A screen reader reads the notification's name when it gets to the
    // event, so one notification carries all that was announced.
    void sayAnnounced()
    {
        if (!m_announcer) {
            // The static makes this run once per process, however many forms announce; the comma
            // expression just gives it a value to hold.
            static const bool factoryInstalled = (QAccessible::installFactory(AnnouncerFactory), true);
            Q_UNUSED(factoryInstalled);
            m_announcer = new Announcer(this);
            m_announcer->setGeometry(0, 0, 0, 0);
        }
        // The notification is raised by the change from hidden to shown, so the widget is hidden
        // first, and the name must be in place before show().
        m_announcer->hide();
        m_announcer->setAccessibleName(m_announced.join(u". "_qs));
        // Emptying the list lets the next announce() start a timer again.
        m_announced.clear();
        m_announcer->show();
    }

    TForm &m_form;
    bool m_placed = false;
    QWidget *m_announcer = nullptr;
    QStringList m_announced;
};

} // namespace

std::unique_ptr<TNativeForm> native::MakeForm(TForm &form)
{
    return std::make_unique<QtForm>(form);
}
