"""The floor of the page's steps: a plain page, one HTML file with no
WebAssembly, that holds the lesson's elements as the lesson's page has them
(the same markup, classes, style sheets and live region) and whose steps make
the very changes each step of the lesson makes, element by element, with
plain DOM calls: what no program behind the page can go below.

  floor.py WORK OUT.html [START.html]

WORK is what bench-page-step-work printed: its "floor-step" lines (the
changes of one recorded run of each operation) and its "floor-page" line
(the page's markup). The page it writes is measured as that page is, by
figures.py: `steps` (the same driver: a timer's tick, the changes, the same
layout read; the same lines printed) and `pace` (an automatic run by its
Auto button, 42 typed at each prompt, the steps of a run reading 42).
START.html, when asked for, is the floor of the start: the same markup and
style sheets with no script at all, what the browser alone takes to show the
lesson's window."""

import html
import json
import sys

DRIVER = r"""
(function () {
  var R = FLOOR, byId = {}, steps = R.steps;
  var out = window.iflessonOutput = [];
  var print = function (line) { out.push(line); };

  document.addEventListener('DOMContentLoaded', function () {
    var all = document.body.getElementsByTagName('*');
    for (var i = 0; i < all.length; ++i) byId[R.page.ids[i]] = all[i];
    Object.keys(R.page.values).forEach(function (id) { if (byId[id]) byId[id].value = R.page.values[id]; });
    dialog = document.querySelector('dialog');
    input = dialog && dialog.querySelector('input');
    ok = dialog && dialog.querySelector('button[value=ok]');
    var region = document.querySelector('.announcer');
    if (dialog) dialog.addEventListener('close', function () { document.body.appendChild(region); });
    // The markup is the page as the last recorded run, a run's start, left
    // it: back to before it, a run ended.
    undo(steps.start);
    if (/(^|[?&])--iterations(&|$)/.test(location.search)) bench();
    else lesson();
  });
  var dialog, input, ok;

  // A text box's end shown before the next frame, as the lesson does.
  var showEnd = function (e) {
    if (e.floorShowEnd) return;
    e.floorShowEnd = true;
    requestAnimationFrame(function () { e.floorShowEnd = false; e.scrollTop = e.scrollHeight; });
  };
  var inButton = function (c) { var e = byId[c[0]]; return !!e && !!e.closest('button'); };
  // The changes of a step, to their values after it (k 4) or before it (k 3).
  // The dialog's opening and closing are the browser's, by showModal and
  // its form; an element moved goes last, as the lesson moves its live
  // region once the dialog is open.
  var apply = function (changes, k, keep) {
    var moves = [];
    for (var i = 0; i < changes.length; ++i) {
      var c = changes[i], e = byId[c[0]], v = c[k];
      if (!e || (keep && !keep(c))) continue;
      switch (c[1]) {
      case 'a':
        if (c[2] === 'open' && e.tagName === 'DIALOG') break;
        if (v === null) e.removeAttribute(c[2]);
        else e.setAttribute(c[2], v);
        break;
      case 't': e.textContent = v; break;
      case 'v':
        e.value = v;
        if (e.tagName === 'TEXTAREA') showEnd(e);
        break;
      case 'p': moves.push([e, v]); break;
      }
    }
    return function () {
      moves.forEach(function (m) { (m[1] ? byId[m[1]] : document.body).appendChild(m[0]); });
    };
  };
  var now = function (changes) { apply(changes, 4)(); };
  var undo = function (changes) { apply(changes, 3)(); };
  var notTyped = function (c) { return !(c[1] === 'v' && byId[c[0]] === input); };

  // The step that reads x: what comes before the prompt, the prompt shown
  // with the focus in its box; the rest in a task of its own once it is
  // answered, when the browser has closed it, as the lesson goes on. Its
  // live region goes back to the page as the dialog's close event comes.
  var shownAt = 0, answeredAt = 0, promptShown = [], afterOk = [];
  var answered = null, hop = new MessageChannel();
  hop.port1.onmessage = function () {
    var done = answered;
    answered = null;
    apply(steps.step1, 4, notTyped)();
    done();
  };
  var ask = function (answer, done) {
    var moved = apply(steps['step1-shown'], 4);
    dialog.showModal();
    moved();
    input.focus({preventScroll: true});
    shownAt = performance.now();
    dialog.addEventListener('submit', function () {
      answered = done;
      hop.port2.postMessage(0);
    }, {once: true});
    if (answer) answer();
  };

  // --- the benchmark: bench-page-step-work's driver --------------------------
  function bench() {
    var m = /--iterations&(\d+)/.exec(location.search);
    var iterations = Math.max(1, m ? +m[1] : 200), few = Math.max(1, Math.floor(iterations / 5));
    var channel = new MessageChannel(), later = null;
    channel.port1.onmessage = function () { var f = later; later = null; f(); };
    var yieldThen = function (f) { later = f; channel.port2.postMessage(0); };
    var median = function (v) {
      v = v.slice().sort(function (a, b) { return a - b; });
      var n = v.length;
      return !n ? NaN : n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    var line = function (name, us) {
      var total = us.reduce(function (a, b) { return a + b; }, 0);
      print(name + ' median_us=' + median(us).toFixed(0) + ' worst_us=' + Math.max.apply(null, us).toFixed(0)
            + ' mean_us=' + (total / us.length).toFixed(0) + ' runs=' + us.length);
    };
    // Each run: brought to the state before, the queue emptied, layout up
    // to date; then a timer's tick, the operation, the layout read.
    var measure = function (runs, prepare, operation, done) {
      var handler = [], withLayout = [], i = 0;
      var one = function () {
        if (i === runs) return done(handler, withLayout);
        prepare();
        yieldThen(function () {
          void document.body.offsetHeight;
          setTimeout(function () {
            var start = performance.now();
            operation(function () {
              var handled = performance.now();
              if (answeredAt > 0) afterOk.push((handled - answeredAt) * 1000);
              answeredAt = 0;
              void document.body.offsetHeight;
              var laidOut = performance.now();
              handler.push((handled - start) * 1000);
              withLayout.push((laidOut - start) * 1000);
              ++i;
              yieldThen(one);
            }, start);
          }, 1);
        });
      };
      one();
    };
    var typeAnswer = function (start) {
      return function () {
        promptShown.push((shownAt - start) * 1000);
        ++prompts;
        input.select();
        input.setRangeText('42', input.selectionStart, input.selectionEnd, 'end');
        input.dispatchEvent(new Event('input', {bubbles: true}));
        ok.click();
        answeredAt = performance.now();
      };
    };
    var prompts = 0;
    var plan = [];
    [0, 1, 2, 10, 20, 70].forEach(function (step) {
      var name = 'step' + step;
      if (step === 1) {
        plan.push([name, few, function () { undo(steps.step1); undo(steps['step1-shown']); },
                   function (done, start) { ask(typeAnswer(start), done); }]);
      } else {
        plan.push([name, iterations, function () { undo(steps[name]); },
                   function (done) { now(steps[name]); done(); }]);
      }
    });
    var lit = false;
    plan.push(['highlight', iterations, function () { lit = !lit; if (lit) undo(steps.highlight); else now(steps.highlight); },
               function (done) { if (lit) now(steps.highlight); else undo(steps.highlight); done(); }]);
    print('clock_us=' + (self.crossOriginIsolated ? 5 : 100));
    var next = function (at) {
      if (at === plan.length) {
        print('prompts=' + prompts + ' expected_prompts=' + few + ' unanswered_prompts=0');
        window.iflessonExit = prompts === few ? 0 : 1;
        return;
      }
      var p = plan[at];
      measure(p[1], p[2], p[3], function (handler, withLayout) {
        line(p[0], handler);
        line(p[0] + '+layout', withLayout);
        if (p[0] === 'step1') {
          line('step1-shown', promptShown);
          line('step1-after-ok', afterOk);
        }
        next(at + 1);
      });
    };
    next(0);
  }

  // --- an automatic run by the Auto button, as the lesson's ------------------
  // The timer as the lesson's page keeps it: woken a little early and
  // waiting out the rest on the clock, from when the step's changes are in.
  function lesson() {
    var m = /(?:^|[?&])pace=(\d+)/.exec(location.search), interval = m ? +m[1] : 1000;
    window.Page = {push: function () {}};
    var button = function (caption) {
      return [].find.call(document.querySelectorAll('button'), function (b) { return b.textContent.trim() === caption; });
    };
    var auto = button('Auto'), next = button('Next');
    var tick = function (step) {
      var deadline = performance.now() + interval, early = 2;
      setTimeout(function () {
        var t = performance.now();
        while (t < deadline) t = performance.now();
        Page.push(5, 0, 0, true);
        step();
      }, Math.max(deadline - performance.now() - early, 0));
    };
    var last = function () {
      now(steps.step70);
      apply(steps.start, 3, inButton)();
    };
    var run = [
      function () { ask(null, function () { tick(run[1]); }); },
      function () { now(steps.step2); tick(run[2]); },
      function () { now(steps.step10); tick(run[3]); },
      last,
    ];
    auto.addEventListener('click', function () {
      if (auto.disabled) return;
      apply(steps.start, 4, function (c) { return !next.contains(byId[c[0]]); })();
      tick(run[0]);
    });
  }
})();
"""


def main():
    work, target = sys.argv[1], sys.argv[2]
    steps, page = {}, None
    with open(work, encoding="utf-8") as f:
        for line in f:
            kind, _, rest = line.rstrip("\n").partition(" ")
            if kind == "floor-step":
                name, _, changes = rest.partition(" ")
                steps[name] = json.loads(changes)
            elif kind == "floor-page":
                page = json.loads(rest)
    wanted = ["step0", "step1-shown", "step1", "step2", "step10", "step20", "step70", "highlight", "start"]
    missing = [n for n in wanted if n not in steps] + ([] if page else ["the page"])
    if missing:
        raise SystemExit("floor.py: nothing recorded for " + ", ".join(missing))
    record = json.dumps({"steps": steps, "page": page}, ensure_ascii=False).replace("</", "<\\/")
    css = page["css"].replace("</", "<\\/")
    body = "".join(f' {name}="{html.escape(value)}"' for name, value in page["body"])
    def write(path, script):
        with open(path, "w", encoding="utf-8") as f:
            f.write(f"<!DOCTYPE html>\n<html lang=\"{html.escape(page['lang'])}\">\n<head>\n<meta charset=\"utf-8\">\n"
                    f"<title>{html.escape(page['title'])}</title>\n<style>\n{css}\n</style>\n{script}"
                    f"</head>\n<body{body}>{page['html']}</body>\n</html>\n")

    write(target, f"<script>\nvar FLOOR = {record};\n{DRIVER}</script>\n")
    if len(sys.argv) > 3:
        write(sys.argv[3], "")


if __name__ == "__main__":
    main()
