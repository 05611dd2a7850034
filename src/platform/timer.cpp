#include "platform/timer.h"

#include "platform/controls.h"

#include <QTimerEvent>

TTimer::TTimer(QObject *owner) : QObject(owner) {}

TTimer::~TTimer()
{
    if (m_id)
        killTimer(m_id);
}

void TTimer::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (!on) {
        if (m_id)
            killTimer(m_id);
        m_id = 0;
        return;
    }
    // A precise timer: the lesson's one-second pace must not drift by the
    // few per cent that a coarse timer allows.
    m_id = startTimer(m_interval, Qt::PreciseTimer);
    if (!m_id)
        ShowErrorMessage(QStringLiteral("Not enough timers available"));
}

void TTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_id) {
        QObject::timerEvent(event);
        return;
    }
    Dispatch([this] {
        if (OnTimer)
            OnTimer(this);
    });
}
