#include "platform/form.h"

#include "platform/accessible.h"

#include "platform/paint.h"

#include <QGuiApplication>
#include <QAccessibleWidget>
#include <QIcon>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <climits>

TForm::TForm() : TControl(nullptr)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QWidget::setFont(TFont{}.toQFont());
    setColor(clBtnFace);
}

namespace {

// Says what it is named when it appears: a notification a screen reader
// speaks at once. It has no size and draws nothing.
class Announcer : public QWidget {
public:
    using QWidget::QWidget;
};

QAccessibleInterface *AnnouncerFactory(const QString &, QObject *object)
{
    if (auto *announcer = dynamic_cast<Announcer *>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

} // namespace

void TForm::announce(const QString &text)
{
    if (!QAccessible::isActive() || text.trimmed().isEmpty())
        return;
    if (m_announced.isEmpty())
        QTimer::singleShot(0, this, [this] { sayAnnounced(); });
    m_announced.append(text.trimmed());
}

// A screen reader reads the notification's name when it gets to the event,
// so one notification carries all that was announced.
void TForm::sayAnnounced()
{
    if (!m_announcer) {
        static const bool factoryInstalled = (QAccessible::installFactory(AnnouncerFactory), true);
        Q_UNUSED(factoryInstalled);
        m_announcer = new Announcer(this);
        m_announcer->setGeometry(0, 0, 0, 0);
    }
    m_announcer->hide();
    m_announcer->setAccessibleName(m_announced.join(u". "_qs));
    m_announced.clear();
    m_announcer->show();
}

// A window named by its caption.
QAccessibleInterface *TForm::createAccessible()
{
    return new ControlAccessible(this, QAccessible::Window);
}

void TForm::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TForm::setClientSize(int width, int height)
{
    setFixedSize(width, height);
    realign();
}

void TForm::setIcon(const QStringList &files)
{
    QIcon icon;
    for (const QString &file : files)
        icon.addPixmap(QPixmap::fromImage(ReadPicture(file)));
    setWindowIcon(icon);
}

namespace {

void collectFocusTargets(TControl *control, QList<QWidget *> &targets)
{
    if (QWidget *target = control->focusTarget())
        targets.append(target);
    std::vector<TControl *> children = control->controls();
    std::stable_sort(children.begin(), children.end(), [](TControl *a, TControl *b) {
        auto key = [](TControl *c) { return c->tabOrder() < 0 ? INT_MAX : c->tabOrder(); };
        return key(a) < key(b);
    });
    for (TControl *child : children)
        collectFocusTargets(child, targets);
}

} // namespace

void TForm::updateTabOrder()
{
    QList<QWidget *> targets;
    collectFocusTargets(this, targets);
    for (qsizetype i = 1; i < targets.size(); ++i)
        QWidget::setTabOrder(targets[i - 1], targets[i]);
}

void TForm::setActiveControl(TControl *control)
{
    if (QWidget *target = control->focusTarget())
        target->setFocus(Qt::OtherFocusReason);
}

void TForm::showEvent(QShowEvent *event)
{
    TControl::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    const QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect desktop = where->virtualGeometry();
    const QSize outer = frameGeometry().size().expandedTo(size());
    move(desktop.center() - QPoint(outer.width() / 2, outer.height() / 2));
}
