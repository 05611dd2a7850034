"""Where the page's start and its steps go, in headless Chromium: for one
load of the lesson, how many calls cross from its WebAssembly into the page
and to which of page.js's functions, how many style recalculations and
layouts the browser did and their time, and where the CPU time went by
function (sampled), for a warm start, and which of the page's calls read
what forces the browser to bring style or layout up to date at once. Then
the same around steps played by hand. Figures, not tests.

  profile.py LESSON.html [--steps N] [--top N]"""

import argparse
import collections
import json
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
import browser  # noqa: E402

# Counts every call of an import the WebAssembly makes, by name, in
# window.benchCalls; and, as "read:" and its name, every call the page's
# side makes inside one to what makes the browser bring its style or layout
# up to date there and then: what the program asked that forced a pass.
COUNT_CALLS = r"""
(function () {
  window.benchCalls = {};
  var inside = 0;
  var count = function (name) {
    var c = benchCalls[name] || (benchCalls[name] = [0, 0]);
    c[0] += 1;
  };
  var watch = function (proto, name, getter) {
    var d = Object.getOwnPropertyDescriptor(proto, name);
    if (!d) return;
    var f = getter ? d.get : d.value;
    var wrapped = function () {
      if (inside) count('read:' + name);
      return f.apply(this, arguments);
    };
    Object.defineProperty(proto, name, getter ? {get: wrapped, set: d.set, configurable: true}
                                              : {value: wrapped, writable: true, configurable: true});
  };
  ['getClientRects', 'getBoundingClientRect', 'checkVisibility'].forEach(function (n) { watch(Element.prototype, n); });
  ['offsetWidth', 'offsetHeight', 'offsetTop', 'offsetLeft', 'innerText'].forEach(function (n) { watch(HTMLElement.prototype, n, true); });
  ['scrollHeight', 'scrollWidth', 'scrollTop', 'clientWidth', 'clientHeight'].forEach(function (n) { watch(Element.prototype, n, true); });
  watch(HTMLElement.prototype, 'focus');
  watch(HTMLInputElement.prototype, 'select');
  watch(HTMLDialogElement.prototype, 'showModal');
  watch(window, 'getComputedStyle');
  // The glue's names for the imports are short; the page's own are in its
  // script as "x":_page_name.
  window.benchNames = function () {
    var names = {}, text = [].map.call(document.scripts, function (s) { return s.textContent; }).join('');
    text.replace(/"?([\w$]+)"?:(_page_\w+)/g, function (_, short, long) { names[short] = long; });
    return names;
  };
  var instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (module, imports) {
    var wrapped = {};
    Object.keys(imports).forEach(function (space) {
      wrapped[space] = {};
      Object.keys(imports[space]).forEach(function (name) {
        var f = imports[space][name];
        wrapped[space][name] = typeof f !== 'function' ? f : function () {
          var c = benchCalls[name] || (benchCalls[name] = [0, 0]), t = performance.now();
          ++inside;
          try { return f.apply(this, arguments); } finally { --inside; c[0] += 1; c[1] += performance.now() - t; }
        };
      });
    });
    return instantiate.call(this, module, wrapped);
  };
})();
"""

# The calls by their page.js names: count and milliseconds, most first.
CALLS = ("var n = benchNames(), out = {};"
         " Object.keys(benchCalls).forEach(function (k) { out[n[k] || k] = benchCalls[k]; }); return out;")

READY = ("var f = document.querySelector('main[data-form]'), a = document.activeElement;"
         " return !!f && f.style.display === 'block' && !!a && a.getAttribute('role') === 'tab';")


def print_calls(what, calls):
    """The crossings, by function, then the reads that forced a pass, by what was read."""
    crossings = {k: c for k, c in calls.items() if not k.startswith("read:")}
    reads = {k[5:]: c[0] for k, c in calls.items() if k.startswith("read:")}
    print(f"{what}: crossings", sum(c[0] for c in crossings.values()),
          "in %.2f ms" % sum(c[1] for c in crossings.values()),
          " ".join(f"{k}={c[0]}/{c[1]:.2f}ms" for k, c in sorted(crossings.items(), key=lambda c: -c[1][1])))
    print(f"{what}: reads that force style or layout, inside a crossing:", sum(reads.values()),
          " ".join(f"{k}={n}" for k, n in sorted(reads.items(), key=lambda r: -r[1])) or "none")


def wait_ready(driver):
    deadline = time.monotonic() + 30
    while not driver.execute_script(READY):
        if time.monotonic() > deadline:
            raise SystemExit("profile.py: the lesson did not start")
        time.sleep(0.01)


def metrics(driver):
    got = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return {m["name"]: m["value"] for m in got}


def delta(before, after, names):
    return {n: after.get(n, 0) - before.get(n, 0) for n in names}


def top_functions(profile, count):
    nodes = {n["id"]: n for n in profile["nodes"]}
    self_us = collections.Counter()
    samples, deltas = profile.get("samples", []), profile.get("timeDeltas", [])
    for sample, dt in zip(samples, deltas[1:] + [0]):
        frame = nodes[sample]["callFrame"]
        name = frame["functionName"] or "(anonymous)"
        where = frame.get("url", "").rsplit("/", 1)[-1][:20]
        self_us[f"{name} {where}:{frame.get('lineNumber', -1)}"] += dt
    return self_us.most_common(count)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("page")
    parser.add_argument("--steps", type=int, default=12)
    parser.add_argument("--top", type=int, default=25)
    parser.add_argument("--warm", type=int, default=3, help="loads before the one measured, as a warm start")
    parser.add_argument("--no-samples", action="store_true", help="calls and metrics only, undisturbed")
    args = parser.parse_args()
    names = ["RecalcStyleCount", "RecalcStyleDuration", "LayoutCount", "LayoutDuration", "ScriptDuration",
             "TaskDuration"]

    driver = browser.start()
    try:
        driver.execute_cdp_cmd("Performance.enable", {})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": COUNT_CALLS})
        driver.execute_cdp_cmd("Profiler.enable", {})
        driver.execute_cdp_cmd("Profiler.setSamplingInterval", {"interval": 100000 if args.no_samples else 50})
        # The first load in a fresh browser also starts its fonts and
        # caches; the figures are for a warm start, as figures.py's.
        for _ in range(args.warm):
            driver.get("about:blank")
            driver.get(browser.address(args.page))
            wait_ready(driver)
        driver.get("about:blank")
        before = metrics(driver)
        driver.execute_cdp_cmd("Profiler.start", {})
        driver.get(browser.address(args.page))
        wait_ready(driver)
        time.sleep(0.3)
        profile = driver.execute_cdp_cmd("Profiler.stop", {})["profile"]
        after = metrics(driver)
        calls = driver.execute_script(CALLS)
        print_calls("start", calls)
        print("start:", " ".join(f"{k}={v:.4f}" if "Duration" in k else f"{k}={v:g}"
                                 for k, v in delta(before, after, names).items()))
        for name, us in top_functions(profile, args.top):
            print(f"  {us / 1000:7.2f} ms  {name}")

        # Steps by hand: the Next button, as a learner clicks it.
        driver.execute_script("benchCalls = {}")
        if args.no_samples:
            driver.execute_cdp_cmd("Profiler.setSamplingInterval", {"interval": 100000})
        before = metrics(driver)
        driver.execute_cdp_cmd("Profiler.start", {})
        for _ in range(args.steps):
            driver.execute_script(
                "[].filter.call(document.querySelectorAll('button'), function (b) {"
                " return /^(Next|Start)$/.test(b.textContent.trim()) && !b.disabled; }).slice(0, 1)"
                ".forEach(function (b) { b.click(); });")
            time.sleep(0.05)
            driver.execute_script("var d = document.querySelector('dialog[open]');"
                                  " if (d) { var i = d.querySelector('input'); if (i) i.value = '42';"
                                  " var ok = d.querySelector('button[value=ok]'); if (ok) ok.click(); }")
            time.sleep(0.05)
        profile = driver.execute_cdp_cmd("Profiler.stop", {})["profile"]
        after = metrics(driver)
        calls = driver.execute_script(CALLS)
        print_calls(f"{args.steps} clicks", calls)
        print(f"{args.steps} clicks:", " ".join(f"{k}={v:.4f}" if "Duration" in k else f"{k}={v:g}"
                                                for k, v in delta(before, after, names).items()))
        for name, us in top_functions(profile, args.top):
            print(f"  {us / 1000:7.2f} ms  {name}")
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
