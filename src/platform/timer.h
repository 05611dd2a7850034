#pragma once

#include "platform/component.h"

#include <memory>

class TNativeTimer;

// A timer with an on/off switch. Switching it on starts a fresh interval;
// switching it on while on changes nothing; switching it off cancels the
// pending tick. It keeps ticking each interval until switched off. When the
// toolkit cannot start it, an error box says so and it stays on, but never
// ticks.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent *owner);
    ~TTimer() override;

    void setInterval(int milliseconds) { m_interval = milliseconds; }
    int interval() const { return m_interval; }
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    // True while a tick is really pending.
    bool running() const;

    TNotifyEvent OnTimer;
    // The toolkit half reports each tick here.
    void tick();

private:
    std::unique_ptr<TNativeTimer> m_native;
    int m_interval = 1000;
    bool m_enabled = false;
};
