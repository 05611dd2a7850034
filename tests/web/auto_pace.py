"""The automatic run's pace: one statement a second by default, one each
400 ms with ?pace=400. The page itself notes when the highlighted row and
the prompt change (performance.now(), from an observer this test installs),
and every interval between two statements is the pace; the time the prompt
waits for x does not count, and nothing moves while it is open.
    auto_pace.py path/to/if-lesson.html"""

import sys
import time

import browser
from browser import AT_REST

# The page's timer is due a whole interval after the last tick, so what
# varies is only when the browser gets to run it and the observer's note:
# tens of ms on a busy two-core machine running other tests beside this one.
# 150 ms allows for that and still tells 400 from 1000 ms, and one tick from
# two.
TOLERANCE_MS = 150

RUNS = [
    # (address query, pace in ms, x)
    ("", 1000, 42),
    ("pace=400", 400, 100),
]


def paced(query, pace, number):
    def case(lesson, checks):
        with checks.case(f"an automatic run at {pace} ms ({'?' + query if query else 'no query'}) with {number}"):
            lesson.open(query)
            lesson.start_clock()
            lesson.press("Auto")
            lesson.wait_prompt(timeout=pace / 1000 + 3)
            # Longer than an interval, so a timer left running would have ticked.
            time.sleep(pace / 1000 + 0.3)
            lesson.answer(str(number))
            lesson.wait(lambda s: s.enabled == AT_REST and s.row is None, "the end of the run",
                        timeout=4 * pace / 1000 + 3)
            log = lesson.clock()
            branch = 7 if browser.two_digit(number) else 9
            seen = [(e["row"], e["prompt"]) for e in log]
            checks.equal(seen, [(0, False), (4, False), (5, True), (5, False), (6, False), (branch, False), (0, False)],
                         "row by row, the prompt open on row 5 only")
            if len(log) != 7:
                return
            t = [e["t"] for e in log]
            checks.that(t[3] - t[2] >= pace + 300 - 20, f"the prompt was open {t[3] - t[2]:.0f} ms")
            for what, start, end in (("row 4 to row 5", 1, 2), ("the prompt closing to row 6", 3, 4),
                                     (f"row 6 to row {branch}", 4, 5), (f"row {branch} to the end", 5, 6)):
                checks.near(t[end] - t[start], pace, TOLERANCE_MS, f"{what}, ms")
    return case


if __name__ == "__main__":
    sys.exit(browser.run([paced(*run) for run in RUNS]))
