/*
 * Keeps the on/off state, hands it to the native timer, and passes that timer's ticks on to
 * OnTimer.
 */
#include "platform/timer.h"

#include "platform/dialogs.h"
#include "platform/native.h"

TTimer::TTimer(TComponent *owner) : TComponent(owner), m_native(native::MakeTimer(*this)) {}

TTimer::~TTimer() = default;

void TTimer::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (!on) {
        m_native->stop();
        return;
    }
    // The interval is read only here, so setInterval() during a run waits for the next switch-on.
    if (!m_native->start(m_interval))
        ShowErrorMessage(u"Not enough timers available");
}

bool TTimer::running() const
{
    return m_native->running();
}

void TTimer::tick()
{
    Dispatch([this] {
        if (OnTimer)
            OnTimer(this);
    });
}
