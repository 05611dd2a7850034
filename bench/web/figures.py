"""The page's figures in headless Chromium, for tools/bench-web.sh: one
measurement a call, printed as lines of NAME key=value ... Figures, not tests:
only a page that does not do what the measurement needs is an error.

  figures.py start LESSON.html BASELINE.html [--runs N]
  figures.py pace LESSON.html [--runs N] [--pace MS] [--list]
  figures.py memory LESSON.html [--runs N]
  figures.py steps STEP-PAGE.html [--iterations N]

Every time is taken inside the page with performance.now(); the driver only
starts things and reads the results."""

import argparse
import functools
import http.server
import pathlib
import sys
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
import browser  # noqa: E402

# Before any script of the page: notes when the page is ready and when the
# first frame after that has been drawn. The lesson is ready when its window
# is shown and its tab strip has the focus, as a learner finds it; the
# baseline when its text is there. The frame is drawn when a task queued from
# the frame's own animation callback runs, after the frame's paint.
FIRST_FRAME = r"""
(function () {
  var lesson = /if-lesson\.html$/.test(location.pathname);
  var seen = false;
  function ready() {
    if (!lesson) return !!document.body && /\S/.test(document.body.textContent);
    var form = document.querySelector('main[data-form]'), focused = document.activeElement;
    return !!form && form.style.display === 'block' && !!focused && focused.getAttribute('role') === 'tab';
  }
  function drawn() {
    var channel = new MessageChannel();
    channel.port1.onmessage = function () { window.benchFrame = performance.now(); };
    channel.port2.postMessage(0);
  }
  function check(inFrame) {
    if (seen || !ready()) return false;
    seen = true;
    window.benchShown = performance.now();
    if (inFrame) drawn();
    else requestAnimationFrame(drawn);
    return true;
  }
  // When the program's WebAssembly is handed to the browser and when it is
  // ready to run: what lies between the page's script and its window.
  var instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function () {
    window.benchWasmStart = performance.now();
    return instantiate.apply(this, arguments).then(function (result) {
      window.benchWasmReady = performance.now();
      return result;
    });
  };
  document.addEventListener('focusin', function () { check(false); }, true);
  document.addEventListener('DOMContentLoaded', function () { check(false); });
  (function poll() { if (!check(true)) requestAnimationFrame(poll); })();
})();
"""


def wait_for(driver, script, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        value = driver.execute_script(script)
        if value is not None and value is not False:
            return value
        if time.monotonic() > deadline:
            raise SystemExit(f"figures.py: {what} within {timeout:g} s")
        time.sleep(0.02)


def start(args):
    driver = browser.start()
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_FRAME})
        pages = [("lesson", args.lesson), ("bare", args.baseline)]

        def once(name, page):
            driver.get("about:blank")
            driver.get(browser.address(page))
            # The browser's own first contentful paint comes a little later.
            frame, painted = wait_for(
                driver, "var p = performance.getEntriesByName('first-contentful-paint')[0];"
                "return window.benchFrame !== undefined && p ? [window.benchFrame, p.startTime] : null",
                30, f"no first frame of {page}")
            # Where the start goes: the file read and parsed, then the marks
            # the page's shell leaves as its WebAssembly is compiled (from
            # the inflating stream) and instantiated (0 where a page leaves
            # none).
            shown, loaded, complete, wasm_start, wasm_ready, read, parsed, compiled, instantiated = \
                driver.execute_script(
                    "var n = performance.getEntriesByType('navigation')[0];"
                    "var mark = function (name) { var m = performance.getEntriesByName(name)[0]; return m ? m.startTime : 0; };"
                    "return [window.benchShown, n.domContentLoadedEventEnd, n.loadEventEnd,"
                    " window.benchWasmStart || 0, window.benchWasmReady || 0, n.responseEnd, n.domInteractive,"
                    " mark('iflesson-compiled'), mark('iflesson-instantiated')]")
            return (f"{name} first_frame_ms={frame:.1f} shown_ms={shown:.1f} first_paint_ms={painted:.1f} "
                    f"dom_loaded_ms={loaded:.1f} load_ms={complete:.1f} wasm_start_ms={wasm_start:.1f} "
                    f"wasm_ready_ms={wasm_ready:.1f} read_ms={read:.1f} parsed_ms={parsed:.1f} "
                    f"compiled_ms={compiled:.1f} instantiated_ms={instantiated:.1f}")

        # One untimed run each first: the figures are for a warm start.
        for name, page in pages:
            print("warmup " + once(name, page).split(" ", 1)[1], flush=True)
        for _ in range(args.runs):
            for name, page in pages:
                print(once(name, page), flush=True)
    finally:
        driver.quit()


# Plays automatic runs on the lesson's page and times the steps: a step is a
# task that changes the code list's selected row, and the page tells what it
# changed once that task has ended. So a step is seen when it is done, and
# the step before it was done when the last change before it was seen (for
# the step that reads x, once the prompt's answer has been handled): its end
# switched the timer on. A step's error is (step seen - step before done) -
# interval, and includes the step's own work. The tick's error leaves that
# work out: the tick is timed as the page's timer queues it for the program
# (Page.push, kind 5, in page.js), if the page still has that name. The
# prompt gets x at once through its own elements: 42 and 7 by turns, so both
# branches run; four ticks a run.
PACE = r"""
var runs = arguments[0], interval = arguments[1], done = arguments[arguments.length - 1];
var button = function (caption) {
  return Array.prototype.find.call(document.querySelectorAll('button.bitbtn'),
                                   function (b) { return b.textContent.trim() === caption; });
};
var auto = button('Auto'), steps = [], ticks = [], last = null, tick = null, run = 0, answered = false, prompts = 0;
var push = typeof Page === 'object' && Page.push;
if (push) Page.push = function (kind) {
  if (kind === 5) tick = performance.now();
  return push.apply(this, arguments);
};
var observer = new MutationObserver(function (records) {
  var now = performance.now();
  var step = records.some(function (r) { return r.attributeName === 'aria-selected'; });
  if (step && last !== null) {
    steps.push(now - last - interval);
    if (tick !== null && tick > last) ticks.push(tick - last - interval);
  }
  last = now;
  var prompt = document.querySelector('dialog.modal[open]');
  if (prompt && !answered) {
    answered = true;
    ++prompts;
    prompt.querySelector('input').value = run % 2 ? '7' : '42';
    prompt.querySelector('button[value=ok]').click();
  }
  if (step && !document.querySelector('[role=option][aria-selected=true]')) {
    if (++run < runs) setTimeout(next, 0);
    else {
      observer.disconnect();
      if (push) Page.push = push;
      done({steps: steps, ticks: ticks, prompts: prompts});
    }
  }
});
function next() {
  last = null;
  answered = false;
  auto.click();
}
observer.observe(document.body, {subtree: true, childList: true, attributes: true, characterData: true});
next();
"""


def lesson_ready(driver):
    wait_for(driver, "var f = document.querySelector('main[data-form]');"
             "return !!f && f.style.display === 'block' && !!document.querySelector('[role=option]')",
             30, "the lesson did not show")


def median(values):
    values = sorted(values)
    n = len(values)
    return float("nan") if not n else values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2


def pace(args):
    driver = browser.start()
    try:
        driver.get(browser.address(args.lesson, f"pace={args.pace}" if args.pace != 1000 else ""))
        lesson_ready(driver)
        driver.set_script_timeout(args.runs * (4 * args.pace / 1000 + 10))
        # The page's main thread busy, by the browser's own count of its
        # tasks: what the run costs the processor, waits of its own included.
        driver.execute_cdp_cmd("Performance.enable", {})
        busy = lambda: next(m["value"] for m in driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
                            if m["name"] == "TaskDuration")
        busy_before = busy()
        result = driver.execute_async_script(PACE, args.runs, args.pace)
        busy_after = busy()
        for kind in ("steps", "ticks"):
            errors = result[kind]
            if args.list:
                for e in errors:
                    print(f"{kind} error_ms={e:.3f}")
            magnitudes = [abs(e) for e in errors]
            print(f"{kind}{args.pace} intervals={len(errors)} median_abs_error_ms={median(magnitudes):.3f} "
                  f"worst_abs_error_ms={max(magnitudes, default=float('nan')):.3f} "
                  f"median_error_ms={median(errors):.3f}", flush=True)
        print(f"busy{args.pace} intervals={len(result['steps'])} "
              f"ms_per_interval={(busy_after - busy_before) * 1000 / max(len(result['steps']), 1):.3f}", flush=True)
        if len(result["steps"]) != 4 * args.runs or result["prompts"] != args.runs:
            raise SystemExit(f"figures.py: {args.runs} runs gave {len(result['steps'])} steps and "
                             f"{result['prompts']} prompts")
    finally:
        driver.quit()


# Runs by hand as fast as the page takes them, through its own buttons:
# Start, Next (the prompt answered with 42 through its elements), Next, Next,
# Next, which ends the run. Each action waits for what the one before it
# did, looked at again a task later while it is not there yet. Plain
# callbacks, no promises: what the engine keeps of awaited promises for a
# debugger would grow with the runs and be counted as the page's.
RUNS = r"""
var runs = arguments[0], done = arguments[arguments.length - 1];
var button = function (caption) {
  return Array.prototype.find.call(document.querySelectorAll('button.bitbtn'),
                                   function (b) { return b.textContent.trim() === caption; });
};
var start = button('Start'), next = button('Next');
var prompt = function () { return document.querySelector('dialog.modal[open]'); };
var nextReady = function () { return !next.disabled && !prompt(); };
// The dialog is shut at once, but the program hears of it in a task of its
// own: until then a click would reach it inside the prompt's wait.
var closed = false, heard = function () { closed = true; };
var answer = function () {
  var open = prompt();
  closed = false;
  open.addEventListener('close', heard, {once: true});
  open.querySelector('input').value = '42';
  open.querySelector('button[value=ok]').click();
};
var click = function () { next.click(); };
// What each action waits for, and the action.
var phases = [
  [function () { return true; }, function () { start.click(); }],
  [nextReady, click],
  [prompt, answer],
  [function () { return closed && nextReady(); }, click],
  [nextReady, click],
  [nextReady, click],
  [function () { return !start.disabled && next.disabled; }, null],
];
var run = 0, phase = 0, deadline = performance.now() + 10000, channel = new MessageChannel();
channel.port1.onmessage = function () {
  while (phases[phase][0]()) {
    if (phases[phase][1]) phases[phase][1]();
    deadline = performance.now() + 10000;
    if (++phase === phases.length) {
      phase = 0;
      if (++run === runs) {
        channel.port1.close();
        return done('');
      }
    }
  }
  if (performance.now() > deadline)
    return done('stuck at run ' + run + ', step ' + phase + ' (Start ' + (start.disabled ? 'disabled' : 'enabled')
                + ', Next ' + (next.disabled ? 'disabled' : 'enabled') + (prompt() ? ', the prompt open)' : ')'));
  channel.port2.postMessage(0);
};
channel.port2.postMessage(0);
"""

# What the page holds: its elements, the WebAssembly memory's size and the
# highest byte written in it (what lies above was never handed out). The
# heaps come from the browser: JavaScript's, and the one its elements live in.
STATE = r"""
var words = new Uint32Array(wasmMemory.buffer), top = words.length;
while (top > 0 && words[top - 1] === 0) --top;
return [document.getElementsByTagName('*').length, wasmMemory.buffer.byteLength, top * 4];
"""


def memory(args):
    driver = browser.start()
    try:
        driver.get(browser.address(args.lesson))
        lesson_ready(driver)
        driver.set_script_timeout(600)

        def play(runs):
            began = time.monotonic()
            failed = driver.execute_async_script(RUNS, runs)
            if failed:
                raise SystemExit("figures.py: " + failed)
            return time.monotonic() - began

        def state():
            for _ in range(2):
                driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
            usage = driver.execute_cdp_cmd("Runtime.getHeapUsage", {})
            elements, wasm, top = driver.execute_script(STATE)
            return usage["usedSize"], elements, wasm, top, usage.get("embedderHeapUsedSize", 0)

        # The first runs build what every later one reuses (the prompt) and
        # give the engine time to compile the page's hot code.
        play(args.warmup)
        before = state()
        seconds = play(args.runs // 2)
        middle = state()
        seconds += play(args.runs - args.runs // 2)
        after = state()
        print(f"memory runs={args.runs} seconds={seconds:.1f} heap_before={before[0]} heap_middle={middle[0]} "
              f"heap_after={after[0]} heap_per_run={(after[0] - before[0]) / args.runs:.1f} "
              f"heap_per_run_second_half={(after[0] - middle[0]) / (args.runs - args.runs // 2):.1f} "
              f"elements_before={before[1]} "
              f"elements_after={after[1]} wasm_before={before[2]} wasm_after={after[2]} "
              f"wasm_top_before={before[3]} wasm_top_after={after[3]} dom_heap_before={before[4]} "
              f"dom_heap_after={after[4]}", flush=True)
    finally:
        driver.quit()


# Served cross-origin isolated, so that performance.now() reads to 5 us
# rather than 100: the steps are well under a millisecond.
class Isolated(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def steps(args):
    page = pathlib.Path(args.page).resolve()
    if not page.is_file():
        raise SystemExit(f"figures.py: no {page}")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(Isolated, directory=str(page.parent)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    driver = browser.start()
    try:
        driver.get(f"http://127.0.0.1:{server.server_port}/{page.name}?--iterations&{args.iterations}")
        printed = 0
        deadline = time.monotonic() + 600
        while True:
            # The page may not have begun yet: a document of another policy
            # than the tab's first one is loaded in a fresh one.
            lines, code = driver.execute_script(
                "return typeof iflessonOutput === 'undefined' ? [[], undefined]"
                " : [iflessonOutput.slice(arguments[0]), window.iflessonExit]", printed)
            for line in lines:
                print(line, flush=True)
            printed += len(lines)
            if code is not None:
                return int(code)
            if time.monotonic() > deadline:
                raise SystemExit("figures.py: the step page did not finish within 600 s")
            time.sleep(0.05)
    finally:
        driver.quit()
        server.shutdown()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    p = commands.add_parser("start")
    p.add_argument("lesson")
    p.add_argument("baseline")
    p.add_argument("--runs", type=int, default=15)
    p.set_defaults(run=start)
    p = commands.add_parser("pace")
    p.add_argument("lesson")
    p.add_argument("--runs", type=int, default=8)
    p.add_argument("--pace", type=int, default=1000)
    p.add_argument("--list", action="store_true", help="each interval's error too")
    p.set_defaults(run=pace)
    p = commands.add_parser("memory")
    p.add_argument("lesson")
    p.add_argument("--runs", type=int, default=1000)
    p.add_argument("--warmup", type=int, default=200)
    p.set_defaults(run=memory)
    p = commands.add_parser("steps")
    p.add_argument("page")
    p.add_argument("--iterations", type=int, default=200)
    p.set_defaults(run=steps)
    args = parser.parse_args()
    return args.run(args) or 0


if __name__ == "__main__":
    sys.exit(main())
