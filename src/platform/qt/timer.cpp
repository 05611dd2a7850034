#include "platform/timer.h"

#include "platform/controls.h"

#include <QTimerEvent>

#include <algorithm>
#include <chrono>

namespace {

// Linux lets a poll() that waits long wake up late by a thousandth of its
// wait, a whole millisecond for the lesson's second; a wait of a few
// milliseconds it keeps to a few microseconds. So a tick is awaited in two
// legs: a lead-in that ends this long before the tick is due, then the rest.
constexpr qint64 FinalLegMs = 20;

} // namespace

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
    m_due = QDeadlineTimer(std::chrono::milliseconds(std::max(m_interval, 0)), Qt::PreciseTimer);
    if (!startLeg())
        ShowErrorMessage(QStringLiteral("Not enough timers available"));
}

// Waits for the next leg towards the tick that is due. Precise timers: the
// lesson's one-second pace must not drift by the few per cent that a coarse
// timer allows.
bool TTimer::startLeg()
{
    if (m_interval < 0) { // refused by the toolkit, as any such interval is
        m_id = startTimer(m_interval, Qt::PreciseTimer);
        return m_id != 0;
    }
    const qint64 left = std::max<qint64>(0, m_due.remainingTimeNSecs());
    qint64 leg = (left + 999999) / 1000000;
    if (leg > FinalLegMs)
        leg -= FinalLegMs;
    m_id = startTimer(std::chrono::milliseconds(leg), Qt::PreciseTimer);
    return m_id != 0;
}

void TTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_id) {
        QObject::timerEvent(event);
        return;
    }
    killTimer(m_id);
    m_id = 0;
    if (m_due.remainingTimeNSecs() > 0) { // the lead-in is over
        startLeg();
        return;
    }
    // The next tick is due one interval after this one was; if that has
    // passed already, one interval from now.
    m_due += m_interval;
    if (m_due.hasExpired())
        m_due = QDeadlineTimer(m_interval, Qt::PreciseTimer);
    startLeg();
    Dispatch([this] {
        if (OnTimer)
            OnTimer(this);
    });
}
