#include "platform/timer.h"

#include "platform/native.h"
#include "platform/win32/application.h"
#include "platform/win32/window.h"

#include <algorithm>
#include <cstdint>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace win32 {
namespace {

// A waitable timer wakes the loop this long before a tick is due, and the
// rest is waited out on the performance counter: wake-ups come late by a
// millisecond or two even from a high-resolution timer under load, and by up
// to a clock interrupt (15.6 ms) from an ordinary one.
constexpr int64_t HighResolutionLeadUs = 3'000;
constexpr int64_t OrdinaryLeadUs = 20'000;
// A tick's message timer waits this much longer than the waitable timer:
// it only ticks when a loop that is not the layer's (a window being dragged,
// a message box) keeps the waitable one from being seen.
constexpr int64_t BackstopMs = 30;
constexpr UINT_PTR MessageTimerId = 1;

int64_t Now()
{
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

int64_t CounterFrequency()
{
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    return frequency;
}

int64_t FromMs(int64_t ms)
{
    return ms * CounterFrequency() / 1000;
}

// A high-resolution waitable timer where the system has one (Windows 10
// 1803 and later), else an ordinary one; none when neither can be made.
UniqueHandle MakeWaitableTimer(int64_t &leadUs)
{
    leadUs = HighResolutionLeadUs;
    if (HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS))
        return UniqueHandle(timer);
    leadUs = OrdinaryLeadUs;
    return UniqueHandle(CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
}

int64_t FromUs(int64_t us)
{
    return us * CounterFrequency() / 1'000'000;
}

// Each tick is due one interval after the one before was due, so the pace
// does not drift by the time each tick takes; the message loop waits for the
// waitable timer beside the messages. Without a waitable timer the system's
// message timer does the ticking alone. The timers are set for the next tick
// only once this one is handled: under Wine each call is a round trip to its
// server, which a loaded machine can keep waiting for milliseconds, and the
// handler mostly restarts the timer anyway.
class Timer final : public TNativeTimer, public Window, public Waitable {
public:
    explicit Timer(TTimer &timer) : m_timer(timer)
    {
        create(TimerClass, 0, 0, HWND_MESSAGE);
    }

    ~Timer() override
    {
        stop();
        if (m_gone)
            *m_gone = true;
    }

    bool start(int interval) override
    {
        if (interval < 0)
            return false;
        stop();
        if (!m_waitable)
            m_waitable = MakeWaitableTimer(m_leadUs);
        ++m_starts;
        m_interval = FromMs(interval);
        m_due = Now() + m_interval;
        if (!arm())
            return false;
        m_running = true;
        if (m_waitable)
            AddWaitable(this);
        return true;
    }

    void stop() override
    {
        if (!m_running)
            return;
        m_running = false;
        RemoveWaitable(this);
        if (m_waitable)
            CancelWaitableTimer(m_waitable.get());
        KillTimer(handle(), MessageTimerId);
    }

    bool running() const override { return m_running; }

    HANDLE waitHandle() const override { return m_waitable.get(); }
    void signalled() override { due(); }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_TIMER:
            return onMessageTimer(wParam);
        default:
            return defaultHandling(message, wParam, lParam);
        }
    }

private:
    // Sets the timers for the tick that is due; false if neither would start.
    bool arm()
    {
        const int64_t left = std::max<int64_t>(0, m_due - Now());
        const int64_t early = m_waitable ? std::max<int64_t>(0, left - FromUs(m_leadUs)) : 0;
        bool waiting = false;
        if (m_waitable) {
            // Relative, in 100 ns units: a clock change does not move it.
            LARGE_INTEGER dueTime;
            dueTime.QuadPart = -std::max<int64_t>(1, early * 10'000'000 / CounterFrequency());
            waiting = SetWaitableTimer(m_waitable.get(), &dueTime, 0, nullptr, nullptr, FALSE);
            if (!waiting) {
                RemoveWaitable(this);
                m_waitable.reset();
            }
        }
        const int64_t leftMs = (left * 1000 + CounterFrequency() - 1) / CounterFrequency();
        const int64_t wait = std::clamp<int64_t>(leftMs + (waiting ? BackstopMs : 0), USER_TIMER_MINIMUM,
                                                 USER_TIMER_MAXIMUM);
        return SetTimer(handle(), MessageTimerId, UINT(wait), nullptr) || waiting;
    }

    LRESULT onMessageTimer(WPARAM id)
    {
        if (id == MessageTimerId && m_running) {
            // The message timer alone keeps no finer time than its own.
            if (!m_waitable)
                m_due = std::min(m_due, Now());
            due();
        }
        return 0;
    }

    void due()
    {
        if (!m_running)
            return;
        if (m_due - Now() > FromUs(m_leadUs)) { // woken too early: wait again
            arm();
            return;
        }
        // The last stretch, a few milliseconds at most, kept on this
        // processor: a yield hands it to whatever else is ready to run, for as
        // long as that wants it.
        while (Now() < m_due)
            YieldProcessor();
        const int64_t now = Now();
        m_due += m_interval;
        if (m_due <= now)
            m_due = now + m_interval;
        const int starts = m_starts;
        bool gone = false;
        bool *const outer = m_gone;
        m_gone = &gone;
        m_timer.tick();
        if (gone) { // the handler destroyed the timer
            if (outer)
                *outer = true;
            return;
        }
        m_gone = outer;
        // Unless the handler stopped or restarted it.
        if (m_running && m_starts == starts)
            arm();
    }

    TTimer &m_timer;
    UniqueHandle m_waitable;
    int64_t m_leadUs = OrdinaryLeadUs;
    int64_t m_interval = 0;
    int64_t m_due = 0;
    bool m_running = false;
    // Counts the starts, for a tick to tell whether its handler restarted the
    // timer; and a flag that the destructor sets for a tick being handled.
    int m_starts = 0;
    bool *m_gone = nullptr;
};

} // namespace
} // namespace win32

std::unique_ptr<TNativeTimer> native::MakeTimer(TTimer &timer)
{
    return std::make_unique<win32::Timer>(timer);
}
