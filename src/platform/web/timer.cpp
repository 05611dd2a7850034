#include "platform/timer.h"

#include "platform/native.h"
#include "platform/web/page.h"

namespace {

// The page's timer: its ticks come through the same queue as clicks, so a
// tick is handled only between events, never inside one. It starts and
// stops with what the step changed, so that an interval runs from when
// the page has the step, not from before its changes went there.
class WebTimer final : public TNativeTimer, public web::EventTarget {
public:
    explicit WebTimer(TTimer &timer) : m_timer(timer), m_number(--lastNumber) { web::Listen(m_number, this); }

    ~WebTimer() override
    {
        stop();
        web::StopListening(m_number);
    }

    bool start(int interval) override
    {
        web::TimerStart(m_number, interval, ++m_started);
        m_running = true;
        return true;
    }

    void stop() override
    {
        if (m_running)
            web::TimerStop(m_number);
        m_running = false;
    }

    bool running() const override { return m_running; }

    // A tick that was queued before the timer was last switched off is dropped.
    void handle(web::EventKind kind, int started) override
    {
        if (kind == web::EventKind::TimerTick && m_running && started == m_started)
            m_timer.tick();
    }

private:
    static inline int lastNumber = 0;
    TTimer &m_timer;
    const int m_number;
    bool m_running = false;
    int m_started = 0;
};

} // namespace

std::unique_ptr<TNativeTimer> native::MakeTimer(TTimer &timer)
{
    return std::make_unique<WebTimer>(timer);
}
