#include "platform/form.h"

#include "platform/accessible.h"

#include "platform/paint.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <algorithm>
#include <climits>

TForm::TForm() : TControl(nullptr)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QWidget::setFont(TFont{}.toQFont());
    setColor(clBtnFace);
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
