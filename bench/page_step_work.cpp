// What each step of the lesson costs in a browser, in the page's shown
// window, through the layer's own interface. Built with the web backend as a
// page of its own; tools/bench-web.sh opens it in headless Chromium.
//
//   bench-page-step-work.html?--iterations&N
//
// Each run of an operation is timed on its own with performance.now(), in a
// timer's tick as an automatic run's steps are: before it the window is
// brought to the state the operation expects, the page's queue is emptied and
// the browser's layout brought up to date, so the figure is the operation and
// nothing else. "handler" is the operation in
// WebAssembly with its calls into the page; "+layout" adds the style and
// layout the browser then owes for what it changed, forced by asking for a
// box's size as the next frame would; "-program" is the handler's part before
// the changes are handed to the page in one call. Painting is the compositor's and is not
// on this clock.
//
// The step that reads x opens the real prompt; it is answered as soon as it
// is shown and has the focus, through its elements, and its figure includes
// the browser's reporting the dialog closed, a task of its own; two more
// lines split it at the prompt's OK.
//
// Each operation runs N times (200 unless given; 40 for the prompt, N / 20
// for building a window).
//
// One run of each step and of HighlightLine is also recorded for the page
// of the floor (bench/web/floor.py): what it changed in the page, element
// by element, as lines "floor-step NAME {...}", and at the end the page
// itself, "floor-page {...}". The recorded run is timed as the others.
//
// Prints the clock's resolution (5 us only when the page is served
// cross-origin isolated, 100 us otherwise), then one line per operation:
// NAME median_us=... worst_us=... mean_us=... runs=..., then how many prompts
// opened against how many were expected; the exit status is 1 unless they
// agree and none opened with no answer ready.

#include "figures.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/timer.h"
#include "platform/web/page.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Deadline = 10000;

// What the page holds now, element by element (attributes, the text of an
// element with no element inside, a text box's value, the parent), kept as
// `slot`; elements get numbers of their own on first sight, which change
// nothing in the page.
EM_JS(void, floor_snapshot, (const char *slot), {
    var F = window.benchFloor || (window.benchFloor = {next: 1, ids: new WeakMap(), snaps: {}});
    var number = function(e) {
        if (!e || e === document.body) return 0;
        var id = F.ids.get(e);
        if (!id) F.ids.set(e, id = F.next++);
        return id;
    };
    var out = {}, all = document.body.getElementsByTagName('*');
    for (var i = 0; i < all.length; ++i) {
        var e = all[i], a = {};
        for (var j = 0; j < e.attributes.length; ++j) a[e.attributes[j].name] = e.attributes[j].value;
        var s = {a: a, p: number(e.parentNode)};
        if (e.childElementCount === 0) s.t = e.textContent;
        if (e.tagName === 'TEXTAREA' || e.tagName === 'INPUT') s.v = e.value;
        out[number(e)] = s;
    }
    F.snaps[UTF8ToString(slot)] = out;
});

// The changes from snapshot `from` to snapshot `to`, printed as a
// "floor-step NAME" line: [element, kind, name, before, after], kind "a" an
// attribute (null: none), "t" the text, "v" the value, "p" the parent.
EM_JS(void, floor_changes, (const char *name, const char *from, const char *to), {
    var F = window.benchFloor, b = F.snaps[UTF8ToString(from)], a = F.snaps[UTF8ToString(to)], changes = [];
    Object.keys(a).forEach(function(id) {
        var was = b[id], now = a[id];
        if (!was) return;
        var names = Object.keys(was.a).concat(Object.keys(now.a).filter(function(n) { return !(n in was.a); }));
        names.forEach(function(n) {
            var x = n in was.a ? was.a[n] : null, y = n in now.a ? now.a[n] : null;
            if (x !== y) changes.push([+id, 'a', n, x, y]);
        });
        ['t', 'v', 'p'].forEach(function(k) {
            if (k in was && k in now && was[k] !== now[k]) changes.push([+id, k, "", was[k], now[k]]);
        });
    });
    iflessonOutput.push('floor-step ' + UTF8ToString(name) + ' ' + JSON.stringify(changes));
});

// The page as it stands, for the floor's copy: the body's markup, its
// elements' numbers in document order, the text boxes' values and every
// style sheet's rules (the looks' sheet is filled by insertRule, which the
// markup does not show). An element made after the recorded runs has no
// number: 0.
EM_JS(void, floor_page, (), {
    var F = window.benchFloor, all = document.body.getElementsByTagName('*'), ids = [], values = {};
    for (var i = 0; i < all.length; ++i) {
        if (all[i].tagName === 'SCRIPT') continue;
        var id = F.ids.get(all[i]) || 0;
        ids.push(id);
        if (all[i].tagName === 'TEXTAREA' || all[i].tagName === 'INPUT') values[id] = all[i].value;
    }
    var css = [].map.call(document.styleSheets, function(sheet) {
        return [].map.call(sheet.cssRules, function(r) { return r.cssText; }).join('\n');
    }).join('\n');
    // Its scripts left out: the floor's page runs none of the lesson's.
    var markup = document.body.cloneNode(true);
    [].forEach.call(markup.querySelectorAll('script'), function(s) { s.remove(); });
    var body = [].map.call(document.body.attributes, function(a) { return [a.name, a.value]; });
    iflessonOutput.push('floor-page ' + JSON.stringify({lang: document.documentElement.lang, title: document.title,
                                                        css: css, body: body, html: markup.innerHTML,
                                                        ids: ids, values: values}));
});

// The operation recorded for the floor in this run of measure(), if any.
const char *recording = nullptr;

void settle()
{
    TApplication::processMessages();
}

// Style and layout of the whole page, now.
void layout()
{
    EM_ASM({ void document.body.offsetHeight; });
}

// "program" is the operation's share before its changes go to the page
// (the C++ and the calls it made on the way), "handler" with them.
struct Samples {
    std::vector<double> handler, withLayout, program;
};

// The prompt's share of the step that reads x: from the step's start until
// the prompt is shown with the focus, and from its OK until the step's end,
// which waits for the browser to report the dialog closed.
double operationStart = 0, answeredAt = 0;
std::vector<double> promptShown, afterOk;

// Each timed run is a tick of a timer of its own, as a step of an automatic
// run is: the page says what one event changed to a screen reader as one
// text, and only a new event starts a fresh one, so runs outside any event
// would pile all their announcements into one ever longer text.
Samples measure(TTimer &ticker, int runs, const std::function<void()> &prepare,
                const std::function<void()> &operation, const char *record = nullptr)
{
    Samples samples;
    for (int i = 0; i < runs; ++i) {
        prepare();
        settle();
        layout();
        // The second run, which finds what the first made on first use.
        recording = record && i == std::min(1, runs - 1) ? record : nullptr;
        if (recording)
            floor_snapshot("before");
        bool ran = false;
        ticker.OnTimer = [&](TObject *) {
            ticker.setEnabled(false);
            const double start = operationStart = emscripten_get_now();
            operation();
            const double computed = emscripten_get_now();
            // What the operation set, handed to the page as the loop does.
            web::FlushStyles();
            const double handled = emscripten_get_now();
            samples.program.push_back((computed - start) * 1000);
            if (answeredAt > 0)
                afterOk.push_back((handled - answeredAt) * 1000);
            answeredAt = 0;
            layout();
            const double laidOut = emscripten_get_now();
            samples.handler.push_back((handled - start) * 1000);
            samples.withLayout.push_back((laidOut - start) * 1000);
            if (recording) {
                floor_snapshot("after");
                floor_changes(recording, "before", "after");
            }
            ran = true;
        };
        ticker.setEnabled(true);
        if (!TApplication::processMessagesUntil([&] { return ran; }, Deadline)) {
            std::fprintf(stderr, "bench-page-step-work: the timer did not tick\n");
            std::exit(1);
        }
        settle();
    }
    ticker.OnTimer = nullptr;
    return samples;
}

void print(const std::string &name, const std::vector<double> &us)
{
    double total = 0;
    for (const double v : us)
        total += v;
    bench::printLine(name, {{"median_us", median(us), 0},
                            {"worst_us", us.empty() ? 0.0 : *std::max_element(us.begin(), us.end()), 0},
                            {"mean_us", us.empty() ? 0.0 : total / double(us.size()), 0},
                            {"runs", double(us.size()), 0}});
}

void print(const std::string &name, const Samples &samples)
{
    print(name, samples.handler);
    print(name + "+layout", samples.withLayout);
    print(name + "-program", samples.program);
}

} // namespace

int main(int argc, char *argv[])
{
    bench::Arguments arguments(argc, argv);
    const int iterations = arguments.number("--iterations", 200);
    const int few = std::max(1, iterations / 5);
    const int builds = std::max(1, iterations / 20);

    std::printf("clock_us=%d\n", EM_ASM_INT({ return self.crossOriginIsolated ? 5 : 100; }));

    TApplication application(argc, argv);
    TTimer ticker(nullptr);
    ticker.setInterval(1);

    int prompts = 0, unanswered = 0;
    String answer;
    SetPromptWatcher([&](TPromptAccess &prompt) {
        promptShown.push_back((emscripten_get_now() - operationStart) * 1000);
        // The floor's prompt: what came before it, and what is left after.
        if (recording) {
            floor_snapshot("shown");
            floor_changes("step1-shown", "before", "shown");
            floor_snapshot("before");
        }
        ++prompts;
        // A prompt nobody expected still gets a number, or it would ask again.
        if (answer.empty())
            ++unanswered;
        prompt.selectAll();
        prompt.type(answer.empty() ? String(u"1") : answer);
        prompt.answer(TPromptAccess::Action::Ok);
        answeredAt = emscripten_get_now();
    });

    // Taking a window down is not timed, as in the other builds' figures.
    std::unique_ptr<TForm1> built;
    print("build", measure(ticker, builds, [&] { built.reset(); }, [&] { built = std::make_unique<TForm1>(); }));
    print("build+show", measure(ticker, builds, [&] { built.reset(); }, [&] {
              built = std::make_unique<TForm1>();
              built->show();
          }));
    built.reset();

    TForm1 form;
    form.show();
    if (!TApplication::processMessagesUntil([&] { return form.shown(); }, Deadline)) {
        std::fprintf(stderr, "bench-page-step-work: the window was not shown\n");
        return 1;
    }
    settle();

    for (const int step : {0, 1, 2, 10, 20, 70}) {
        const bool asks = step == 1;
        answer = asks ? String(u"42") : String();
        promptShown.clear();
        afterOk.clear();
        print("step" + std::to_string(step),
              measure(ticker, asks ? few : iterations, [&form, step] { reachState(form, step); },
                      [&form] { form.ExecuteStep(); }, ("step" + std::to_string(step)).c_str()));
        if (asks) {
            print("step1-shown", promptShown);
            print("step1-after-ok", afterOk);
        }
    }
    answer.clear();
    int line = 4;
    print("highlight", measure(ticker, iterations, [&line] { line = line == 4 ? 6 : 4; },
                               [&form, &line] { form.HighlightLine(line); }, "highlight"));
    // How a run by hand starts, from a run ended, for the floor's automatic
    // run: the buttons' states that the steps above find set already.
    print("start", measure(ticker, 2, [&form] { reachState(form, 0); }, [&form] { form.bbStartClick(nullptr); },
                           "start"));
    floor_page();
    SetPromptWatcher(nullptr);
    form.close();
    settle();
    std::printf("prompts=%d expected_prompts=%d unanswered_prompts=%d\n", prompts, few, unanswered);
    std::fflush(stdout);
    // What main returns once the page has waited goes nowhere; exit() reaches
    // the page's onExit.
    std::exit(unanswered || prompts != few ? 1 : 0);
}
