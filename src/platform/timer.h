#pragma once

#include <QDeadlineTimer>
#include <QObject>

#include <functional>

// A timer with an on/off switch. Switching it on starts a fresh interval;
// switching it on while on changes nothing; switching it off cancels the
// pending tick. It keeps ticking each interval until switched off.
class TTimer : public QObject {
public:
    explicit TTimer(QObject *owner);
    ~TTimer() override;

    void setInterval(int milliseconds) { m_interval = milliseconds; }
    int interval() const { return m_interval; }
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    // True while a tick is really pending; a timer that could not be started
    // is enabled but never ticks.
    bool running() const { return m_id != 0; }

    std::function<void(QObject *sender)> OnTimer;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool startLeg();

    int m_interval = 1000;
    QDeadlineTimer m_due;
    bool m_enabled = false;
    int m_id = 0;
};
