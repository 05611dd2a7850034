// What each step of the lesson costs in the shown window, through the
// layer's own interface only, so the same benchmark builds for either toolkit
// (the Windows one runs under Wine).
//
//   bench-step-work [--iterations N]
//
// Besides the steps, the calls they make of the screen (a line added, the
// last line changed) and of a button (enabled, disabled) are timed alone.
//
// Each operation is timed on its own with std::chrono::steady_clock: before
// it the window is brought to the state the operation expects and left to
// handle everything pending, so the figure is the operation and nothing
// else. The "+repaint" figures also time the messages handled right after
// it: the repaint of what it changed.
//
// The step that reads x opens the real prompt; it is answered as soon as it
// is shown and has the focus, through its controls, and its figure includes
// showing, answering and closing it, and what the prompt's own message loop
// handles meanwhile.
//
// Each operation runs N times (100 unless given; 20 for the prompt, N / 20
// for building a window), five rounds; the figure is the median of the five
// rounds' means.
//
// Prints one line per operation: NAME us=MEDIAN_OF_MEANS min_us=... max_us=...
// (the fastest and slowest single run), then how many prompts opened, how
// many were expected and how many opened with no answer ready; the exit
// status is 1 unless those agree and none was unanswered.

#include "figures.h"

#include "platform/application.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Rounds = 5;
constexpr int Deadline = 10000;

// What the last operation left: layout, repaint, the toolkit's own messages.
void settle()
{
    TApplication::processMessages();
}

// Times `operation` `iterations` times a round and prints NAME with the
// median of the rounds' means and the fastest and slowest single run.
void measure(const std::string &name, int iterations, bool withRepaint, const std::function<void()> &prepare,
             const std::function<void()> &operation)
{
    std::vector<double> means;
    double fastest = 1e300, slowest = 0;
    for (int round = 0; round < Rounds; ++round) {
        double total = 0;
        for (int i = 0; i < iterations; ++i) {
            const bench::Lap lap = bench::timeOnce(settle, prepare, operation);
            const double us = withRepaint ? lap.repaintUs : lap.callUs;
            total += us;
            fastest = std::min(fastest, us);
            slowest = std::max(slowest, us);
        }
        means.push_back(total / iterations);
    }
    bench::printLine(name, {{"us", median(means)}, {"min_us", fastest}, {"max_us", slowest}});
}

} // namespace

int main(int argc, char *argv[])
{
    const int iterations = bench::Arguments(argc, argv).number("--iterations", 100);
    const int few = std::min(iterations, 20);
    // Building a window takes far longer than a step (under Wine, a large
    // part of a second): a handful is enough.
    const int builds = std::max(1, iterations / 20);

    TApplication application(argc, argv);

    int prompts = 0, unanswered = 0;
    String answer;
    SetPromptWatcher([&](TPromptAccess &prompt) {
        ++prompts;
        answerPrompt(prompt, answer, unanswered);
    });

    // Destroying a window is not timed: under Wine with no window manager,
    // taking a shown window down waits about two seconds for one to answer.
    std::unique_ptr<TForm1> built;
    measure("build", builds, false, [&] { built.reset(); }, [&] { built = std::make_unique<TForm1>(); });
    measure("build+show+paint", builds, false, [&] { built.reset(); }, [&] {
        built = std::make_unique<TForm1>();
        built->show();
        TApplication::processMessagesUntil([&] { return built->shown(); }, Deadline);
        settle();
    });
    built.reset();

    TForm1 form;
    if (!showSettled(form, "bench-step-work"))
        return 1;

    for (const bool withRepaint : {false, true}) {
        const std::string suffix = withRepaint ? "+repaint" : "";
        for (const int step : {0, 1, 2, 10, 20, 70}) {
            const bool asks = step == 1;
            answer = asks ? String(u"42") : String();
            measure("step" + std::to_string(step) + suffix, asks ? few : iterations, withRepaint,
                    [&form, step] { reachState(form, step); }, [&form] { form.ExecuteStep(); });
        }
        answer.clear();
        // The calls a step makes of the screen and the buttons, alone.
        using lesson_texts::Prompt;
        measure("screen-add" + suffix, iterations, withRepaint, [&form] { form.mOut->setLines({Prompt + u"42"}); },
                [&form] { form.mOut->add(lesson_texts::TwoDigit); });
        measure("screen-last" + suffix, iterations, withRepaint, [&form] { form.mOut->setLines({Prompt}); },
                [&form] { form.mOut->setLine(0, Prompt + u"42"); });
        measure("button-enable" + suffix, iterations, withRepaint, [&form] { form.bbNext->setEnabled(false); },
                [&form] { form.bbNext->setEnabled(true); });
        measure("button-disable" + suffix, iterations, withRepaint, [&form] { form.bbNext->setEnabled(true); },
                [&form] { form.bbNext->setEnabled(false); });
        int line = 4;
        measure("highlight" + suffix, iterations, withRepaint, [&line] { line = line == 4 ? 6 : 4; },
                [&form, &line] { form.HighlightLine(line); });
    }
    SetPromptWatcher(nullptr);
    form.close();
    settle();
    // Every timed run of the reading step asked exactly once.
    const int expected = 2 * few * Rounds;
    std::printf("prompts=%d expected_prompts=%d unanswered_prompts=%d\n", prompts, expected, unanswered);
    return unanswered || prompts != expected ? 1 : 0;
}
