#include "platform/timer.h"

#include "platform/native.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>

namespace {

// Linux lets a poll() that waits long wake up late by a thousandth of its
// wait, a whole millisecond for the lesson's second; a wait of a few
// milliseconds it keeps to a few microseconds. So a tick is awaited in two
// legs: a lead-in that ends this long before the tick is due, then the rest.
constexpr qint64 FinalLegMs = 20;

// Precise timers: the lesson's one-second pace must not drift by the few per
// cent that a coarse timer allows.
class QtTimer final : public QObject, public TNativeTimer {
public:
    explicit QtTimer(TTimer &timer) : m_timer(timer) {}
    ~QtTimer() override { stop(); }

    bool start(int interval) override
    {
        m_interval = interval;
        // The toolkit refuses a negative interval, with a warning of its own;
        // asked anyway, so that the refusal is the toolkit's.
        if (interval < 0) {
            m_id = startTimer(interval, Qt::PreciseTimer);
            return m_id != 0;
        }
        m_due = QDeadlineTimer(std::chrono::milliseconds(interval), Qt::PreciseTimer);
        return startLeg();
    }

    void stop() override
    {
        if (m_id)
            killTimer(m_id);
        m_id = 0;
    }

    bool running() const override { return m_id != 0; }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() != m_id) {
            QObject::timerEvent(event);
            return;
        }
        stop();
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
        m_timer.tick();
    }

private:
    // Waits for the next leg towards the tick that is due.
    bool startLeg()
    {
        const qint64 left = std::max<qint64>(0, m_due.remainingTimeNSecs());
        qint64 leg = (left + 999999) / 1000000;
        if (leg > FinalLegMs)
            leg -= FinalLegMs;
        m_id = startTimer(std::chrono::milliseconds(leg), Qt::PreciseTimer);
        return m_id != 0;
    }

    TTimer &m_timer;
    int m_interval = 0;
    QDeadlineTimer m_due;
    int m_id = 0;
};

} // namespace

std::unique_ptr<TNativeTimer> native::MakeTimer(TTimer &timer)
{
    return std::make_unique<QtTimer>(timer);
}
