// How closely an automatic run keeps the lesson's pace of one statement a
// second.
//
//   bench-pace [--runs N] [--busy] [--list]
//
// Plays N automatic runs back to back (Auto pressed, the input dialog
// answered at once through its widgets), alternating a two-digit and a
// one-digit x so both branches run. The window's timer is watched, not
// changed: an event filter on Timer1 takes each timer event as it arrives,
// notes the time, delivers it to the timer itself and, if a step was
// performed (the lesson's state moved on), counts it as a tick and notes when
// the step was handled. The timer is switched on again at the very end of each
// step (and, for the step that reads x, only after the dialog has closed), so
// a tick is due exactly one interval after the previous step was handled;
// the first tick of a run is due one interval after the Auto click was
// handled. Error = (arrival - previous step handled) - interval.
//
// --busy keeps a second thread spinning while the runs play (bounded to a
// minute), so the timer has to win a core back from it.
//
// Prints one line: intervals=... median_abs_error_ms=... worst_abs_error_ms=...
// median_error_ms=... (--list also prints each interval's error).

#include "Unit1.h"

#include "dialogscript.h"
#include "platform/application.h"

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class TickWatch : public QObject {
public:
    explicit TickWatch(TForm1 &form) : m_form(form) { form.Timer1->installEventFilter(this); }

    std::function<void()> runOver;
    Clock::time_point lastHandled;
    std::vector<double> errors;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        const auto arrived = Clock::now();
        const int32_t stepBefore = m_form.NextStep;
        const bool autoBefore = m_form.Auto;
        watched->event(event);
        // A timer event that performed no step is the timer's own business.
        if (m_form.NextStep == stepBefore && m_form.Auto == autoBefore)
            return true;
        errors.push_back(millisecondsBetween(lastHandled, arrived) - m_form.Timer1->interval());
        lastHandled = Clock::now();
        if (!m_form.Auto && m_form.NextStep == 0 && runOver)
            runOver();
        return true;
    }

private:
    TForm1 &m_form;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 5;
    bool busy = false;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--busy")
            busy = true;
        else if (arg == "--list")
            list = true;
    }

    TApplication application(argc, argv);
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    DialogScript script;
    TickWatch watch(form);
    int started = 0;
    auto startRun = [&] {
        script.ok(started % 2 ? u"7"_qs : u"42"_qs);
        ++started;
        form.bbAuto->click();
        watch.lastHandled = Clock::now();
    };
    watch.runOver = [&] {
        if (started < runs)
            QTimer::singleShot(0, &form, startRun);
        else
            QTimer::singleShot(0, &application, &QCoreApplication::quit);
    };

    std::atomic<bool> stop = false;
    std::thread spinner;
    if (busy) {
        spinner = std::thread([&stop] {
            const auto deadline = Clock::now() + std::chrono::minutes(1);
            volatile unsigned long sink = 0;
            while (!stop.load(std::memory_order_relaxed) && Clock::now() < deadline)
                for (int i = 0; i < 10000; ++i)
                    sink = sink + unsigned(i);
        });
    }

    QTimer::singleShot(0, &form, startRun);
    application.exec();
    stop = true;
    if (spinner.joinable())
        spinner.join();

    std::vector<double> magnitudes;
    for (const double e : watch.errors)
        magnitudes.push_back(std::fabs(e));
    const double worst = magnitudes.empty() ? NAN : *std::max_element(magnitudes.begin(), magnitudes.end());
    if (list)
        for (const double e : watch.errors)
            std::printf("error_ms=%.3f\n", e);
    std::printf("intervals=%zu median_abs_error_ms=%.3f worst_abs_error_ms=%.3f median_error_ms=%.3f "
                "unanswered_dialogs=%d\n",
                watch.errors.size(), median(magnitudes), worst, median(watch.errors), script.unscripted);
    return script.unscripted ? 1 : 0;
}
