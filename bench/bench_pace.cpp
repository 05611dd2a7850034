// How closely an automatic run keeps the lesson's pace of one statement a
// second.
//
//   bench-pace [--asked.count N] [--busy] [--list]
//
// Plays N automatic asked.count back to back (Auto pressed, the input dialog
// answered as soon as it is shown, through its controls), alternating a
// two-digit and a one-digit x so both branches run. The window's timer is
// watched, not changed: an event filter on the application notes when each
// timer event arrives, before the timer itself sees it; Timer1's handler is
// wrapped, and when a tick performed a step (the lesson's state moved on) it
// counts as a tick, timed from the arrival of the event that brought it, and
// the time the step was handled is noted. The timer is switched on again at the very end of each
// step (and, for the step that reads x, only after the dialog has closed), so
// a tick is due exactly one interval after the previous step was handled;
// the first tick of a run is due one interval after the Auto click was
// handled. Error = (arrival - previous step handled) - interval.
//
// --busy keeps a second thread spinning while the asked.count play, so the timer
// has to win a core back from it.
//
// Prints one line: intervals=... median_abs_error_ms=... worst_abs_error_ms=...
// median_error_ms=... (--list also prints each interval's error).

#include "Unit1.h"

#include "busy.h"
#include "dialogscript.h"
#include "figures.h"
#include "platform/application.h"
#include "platform/qt/widget.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

class TickWatch : public QObject {
public:
    explicit TickWatch(TForm1 &form) : m_form(form), m_handler(form.Timer1->OnTimer)
    {
        qApp->installEventFilter(this);
        form.Timer1->OnTimer = [this](TObject *sender) { tick(sender); };
    }
    ~TickWatch() override
    {
        m_form.Timer1->OnTimer = m_handler;
        qApp->removeEventFilter(this);
    }

    std::function<void()> runOver;
    double lastHandled = 0;
    std::vector<double> errors;

protected:
    // Any timer event may be the one that brings Timer1's tick: the last to
    // arrive is, when the tick comes, since the timer hands it on at once.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            m_arrived = bench::nowMs();
        return false;
    }

private:
    void tick(TObject *sender)
    {
        const auto arrived = m_arrived;
        const int32_t stepBefore = m_form.NextStep;
        const bool autoBefore = m_form.Auto;
        m_handler(sender);
        // A tick that performed no step is the timer's own business.
        if (m_form.NextStep == stepBefore && m_form.Auto == autoBefore)
            return;
        errors.push_back(arrived - lastHandled - m_form.Timer1->interval());
        lastHandled = bench::nowMs();
        if (!m_form.Auto && m_form.NextStep == 0 && runOver)
            runOver();
    }

    TForm1 &m_form;
    const TNotifyEvent m_handler;
    double m_arrived = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    bench::Arguments arguments(argc, argv);
    const bench::PaceOptions asked = bench::paceOptions(arguments, "--runs", 5);

    TApplication application(argc, argv);
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(QtWidget(&form)))
        return 1;

    DialogScript script;
    TickWatch watch(form);
    int started = 0;
    auto startRun = [&] {
        script.ok(started % 2 ? u"7"_qs : u"42"_qs);
        ++started;
        form.bbAuto->click();
        watch.lastHandled = bench::nowMs();
    };
    watch.runOver = [&] {
        if (started < asked.count)
            QTimer::singleShot(0, QtWidget(&form), startRun);
        else
            QTimer::singleShot(0, QtWidget(&form), [&form] { form.close(); });
    };

    BusyCore spinner(asked.busy);

    QTimer::singleShot(0, QtWidget(&form), startRun);
    application.run();
    spinner.stop();

    bench::printPace(watch.errors, asked.list, {{"unanswered_dialogs", double(script.unscripted), 0}});
    return script.unscripted ? 1 : 0;
}
