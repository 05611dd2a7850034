#include "platform/timer.h"

#include "platform/native.h"
#include "platform/web/page.h"

#include <algorithm>

namespace {

// The page's timer: its ticks come through the same queue as clicks, so a
// tick is handled only between events, never inside one. It ticks at
// start + n * interval, counted from when the page has what the step that
// started it changed. The page is asked for one tick at a time, at the
// next of those times: the browser's lateness does not add up. A tick the
// browser held back, as in a hidden tab, is one tick, and the next counts
// from it: never a burst.
class WebTimer final : public TNativeTimer, public web::EventTarget, public web::FlushWatcher {
public:
    explicit WebTimer(TTimer &timer) : m_timer(timer), m_number(--lastNumber) { web::Listen(m_number, this); }

    ~WebTimer() override
    {
        stop();
        web::StopListening(m_number);
        web::NotAfterFlush(this);
    }

    bool start(int interval) override
    {
        m_interval = interval;
        m_running = true;
        ++m_started;
        web::AfterFlush(this);
        return true;
    }

    void flushed(double now) override
    {
        m_deadline = now + m_interval;
        ask(now);
    }

    void stop() override
    {
        if (m_running)
            page_timeout(m_number, -1, 0, 0, 0);
        web::NotAfterFlush(this);
        m_running = false;
    }

    bool running() const override { return m_running; }

    // A tick that was queued before the timer was last switched off is
    // dropped; one that came early asks again for the rest.
    void handle(web::EventKind kind, int started) override
    {
        if (kind != web::EventKind::TimerTick || !m_running || started != m_started)
            return;
        const double now = page_now();
        if (now < m_deadline - EarlyMs) {
            ask(now);
            return;
        }
        m_deadline = now - m_deadline >= m_interval ? now + m_interval : m_deadline + m_interval;
        ask(now);
        m_timer.tick();
    }

private:
    // Earlier than this the browser's timeout is taken for a wake-up before
    // its time, which a timeout of another clock's rounding can be.
    static constexpr double EarlyMs = 1;
    // How long before a tick the browser is asked to wake the page, which
    // then waits for the tick's time itself: a step then starts on time on
    // a processor that is already awake, for a millisecond of its time per
    // tick.
    static constexpr double WakeEarlyMs = 1;

    void ask(double now)
    {
        page_timeout(m_number, std::max(m_deadline - now, 0.0), WakeEarlyMs, int(web::EventKind::TimerTick),
                     m_started);
    }

    static inline int lastNumber = 0;
    TTimer &m_timer;
    const int m_number;
    bool m_running = false;
    int m_started = 0;
    int m_interval = 0;
    double m_deadline = 0;
};

} // namespace

std::unique_ptr<TNativeTimer> native::MakeTimer(TTimer &timer)
{
    return std::make_unique<WebTimer>(timer);
}
