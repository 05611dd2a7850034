// What the window's event handlers cost, in-process, with Google Benchmark.
//
// The window is shown on the offscreen platform (unless QT_QPA_PLATFORM says
// otherwise) with the program's own application object, so style, palette
// and fonts are the program's. Each operation is timed on its own
// (manual time): before it, the window is brought to the state the operation
// expects and left to finish everything pending, so the figure is the
// operation and nothing else. The "+ repaint" variants also time the event
// processing that follows: repainting what the operation changed.
//
// The step that reads x opens the modal input dialog; it is answered as soon
// as it is shown and has the focus, through its controls
// (tests/dialogscript.h), and its figure includes the dialog: showing,
// answering and closing it (it is built for the first prompt and kept), and
// the events the dialog's own event loop handles meanwhile.
//
// Each benchmark runs a fixed number of iterations, five times; the table
// quotes the median of the five means.

#include "Unit1.h"

#include "dialogscript.h"
#include "figures.h"
#include "platform/application.h"
#include "platform/convert.h"
#include "platform/qt/widget.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <functional>
#include <string>

namespace {

// Lets the window finish what the last operation left: layout and repaint.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The program's application object and its window, shown, made on first use
// and kept to the end.
TForm1 &shownWindow()
{
    static TForm1 *window = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench-work";
        static char *argv[] = {name, nullptr};
        new TApplication(argc, argv);
        auto *form = new TForm1;
        form->show();
        if (!QTest::qWaitForWindowExposed(QtWidget(form)))
            qFatal("the window was not shown");
        settle();
        return form;
    }();
    return *window;
}

// Brings the shown window to where the lesson is just before `step` runs.
void reach(int step)
{
    reachState(shownWindow(), step);
}

template <class Prepare, class Operation>
void measure(benchmark::State &state, bool withRepaint, Prepare &&prepare, Operation &&operation)
{
    shownWindow();
    for (auto _ : state) {
        const bench::Lap lap = bench::timeOnce(settle, prepare, operation);
        state.SetIterationTime((withRepaint ? lap.repaintUs : lap.callUs) / 1e6);
    }
}

void add(const std::string &name, int iterations, std::function<void(benchmark::State &)> body)
{
    benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State &state) { body(state); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(iterations)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

void registerAll()
{
    add("build", 20, [](benchmark::State &state) {
        measure(state, false, [] {}, [] { TForm1 window; });
    });
    add("build+show+paint", 10, [](benchmark::State &state) {
        measure(state, false, [] {}, [] {
            TForm1 window;
            window.show();
            settle();
        });
    });
    for (const bool withRepaint : {false, true}) {
        const std::string suffix = withRepaint ? "+repaint" : "";
        for (const int step : {0, 1, 2, 10, 20, 70}) {
            const std::string name = "step" + std::to_string(step) + suffix;
            if (step == 1) {
                add(name, 20, [withRepaint](benchmark::State &state) {
                    shownWindow();
                    DialogScript script;
                    measure(
                        state, withRepaint,
                        [&] {
                            reach(1);
                            script.ok(u"42"_qs);
                        },
                        [] { shownWindow().ExecuteStep(); });
                    if (script.unscripted)
                        state.SkipWithError("a dialog opened with no answer");
                });
                continue;
            }
            add(name, 100, [withRepaint, step](benchmark::State &state) {
                measure(state, withRepaint, [step] { reach(step); }, [] { shownWindow().ExecuteStep(); });
            });
        }
        add("highlight" + suffix, 100, [withRepaint](benchmark::State &state) {
            int line = 4;
            measure(
                state, withRepaint, [&] { line = line == 4 ? 6 : 4; }, [&] { shownWindow().HighlightLine(line); });
        });
    }
    add("repaint", 50, [](benchmark::State &state) {
        measure(state, false, [] {}, [] { QtWidget(&shownWindow())->repaint(); });
    });
}

// Registered before the benchmark library's own main() runs them.
[[maybe_unused]] const bool registered = (registerAll(), true);

} // namespace
