// How closely an automatic run keeps the lesson's pace of one statement a
// second, through the layer's own interface only, so the same benchmark
// builds for either toolkit (the Windows one asked.count under Wine).
//
//   bench-auto-pace [--asked.count N] [--busy] [--list]
//
// Plays N automatic asked.count back to back (Auto pressed, the prompt answered as
// soon as it is shown, through its controls), alternating a two-digit and a
// one-digit x so both branches run: four ticks a run. The window's timer is
// watched, not changed: Timer1's handler is wrapped, and each tick that
// performed a step (the lesson's state moved on) is timed with
// std::chrono::steady_clock as it reaches the handler, and the moment the
// step was handled is noted. The lesson switches its timer on again at the
// very end of each step (for the step that reads x, after the prompt has
// closed), so a tick is due one interval after the step before it was
// handled; the first tick of a run one interval after the Auto click was.
// Error = (tick - previous step handled) - interval.
//
// --busy keeps a second thread spinning while the asked.count play, so the timer
// has to win a core back from it.
//
// Prints one line: intervals=... median_abs_error_ms=... worst_abs_error_ms=...
// median_error_ms=... unanswered_prompts=... cpu_ms_per_interval=... (the
// processor time of the window's thread while the asked.count played, the steps and
// the timer's waiting together; --list first prints each interval's error).
// Exit status 1 if a run did not finish or a prompt came that was not
// expected.

#include "busy.h"
#include "figures.h"

#include "platform/application.h"
#include "platform/dialogs.h"

#include <cmath>
#include <cstdio>
#include <time.h>
#include <utility>
#include <vector>

namespace {

double threadProcessorMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::Arguments arguments(argc, argv);
    const bench::PaceOptions asked = bench::paceOptions(arguments, "--runs", 5);

    TApplication application(argc, argv);
    TForm1 form;
    if (!showSettled(form, "bench-auto-pace"))
        return 1;

    // Each run's one prompt gets that run's x; any other prompt is counted.
    String answer;
    int unanswered = 0;
    SetPromptWatcher([&](TPromptAccess &prompt) { answerPrompt(prompt, std::exchange(answer, String()), unanswered); });

    std::vector<double> errors;
    double lastHandled = 0;
    const TNotifyEvent handler = form.Timer1->OnTimer;
    form.Timer1->OnTimer = [&](TObject *sender) {
        const double arrived = bench::nowMs();
        const int32_t stepBefore = form.NextStep;
        const bool autoBefore = form.Auto;
        handler(sender);
        // A tick that performed no step is the timer's own business.
        if (form.NextStep == stepBefore && form.Auto == autoBefore)
            return;
        errors.push_back(arrived - lastHandled - form.Timer1->interval());
        lastHandled = bench::nowMs();
    };

    BusyCore spinner(asked.busy);

    // Four ticks a run, with time to spare on a loaded machine.
    const int runDeadline = 4 * form.Timer1->interval() + 10000;
    bool finished = true;
    const double processorBefore = threadProcessorMs();
    for (int run = 0; run < asked.count && finished; ++run) {
        answer = run % 2 ? String(u"7") : String(u"42");
        form.bbAuto->click();
        lastHandled = bench::nowMs();
        finished = TApplication::processMessagesUntil([&] { return !form.Auto && form.NextStep == 0; }, runDeadline);
    }
    const double processor = threadProcessorMs() - processorBefore;
    spinner.stop();
    form.Timer1->OnTimer = handler;
    SetPromptWatcher(nullptr);
    form.close();
    TApplication::processMessages();

    if (!finished)
        std::fprintf(stderr, "bench-auto-pace: a run did not finish in time\n");
    bench::printPace(errors, asked.list,
                     {{"unanswered_prompts", double(unanswered), 0},
                      {"cpu_ms_per_interval", errors.empty() ? NAN : processor / double(errors.size()), 2}});
    return finished && !unanswered ? 0 : 1;
}
