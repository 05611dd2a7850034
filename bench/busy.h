#pragma once

// A second thread that keeps a core busy for as long as it lives, so a
// timer's wake-up has to win a core back from it. Plain C++: the lesson's
// benchmarks and the bare Win32 ones share it.

#include <atomic>
#include <thread>

class BusyCore {
public:
    // Spins only when `on`.
    explicit BusyCore(bool on)
    {
        if (on)
            m_thread = std::thread([this] {
                volatile unsigned long sink = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    for (int i = 0; i < 10000; ++i)
                        sink = sink + unsigned(i);
            });
    }
    ~BusyCore() { stop(); }
    BusyCore(const BusyCore &) = delete;
    BusyCore &operator=(const BusyCore &) = delete;

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};
