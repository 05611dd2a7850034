"""Pause and Stop in an automatic run. Pause switches to stepping by hand
(Next works, nothing moves by itself) and back (Next is off again, and the
next statement comes one interval later). Stop in the middle of a run, or
right after Auto, resets the window; the screen keeps its lines and gets
"Программа закончена...", and the run does not go on.
    pause_stop.py path/to/if-lesson.html

The run goes at ?pace=5000: each Pause and Stop must come before the run's
next statement, however slowly a busy machine runs the test's own steps
(reading the page, sending a click), and each check that nothing follows
lasts longer than a pace. The pace itself is auto_pace.py's to check; here
only the interval after Pause again is timed, the one thing Pause sets."""

import sys
import time

import browser
from browser import AT_REST, AUTOMATIC, BY_HAND, THE_END
from auto_pace import TOLERANCE_MS

PACE = 5000
QUERY = f"pace={PACE}"
# Longer than an interval: a timer still running would have ticked.
QUIET = (PACE + 300) / 1000
# A wait that spans one interval ends when its condition holds, so only a
# fault waits this long.
ONE_STEP = PACE / 1000 + 10


def button_places(lesson):
    """The middle of each button, taken at rest: a click there needs no read
    of the page first, so it goes as soon as the test has seen what it waits
    for."""
    places = {}
    for name, node in lesson.state().buttons.items():
        x, y, w, h = lesson.rect(node)
        places[name] = (x + w / 2, y + h / 2)
    return places


def start_automatic(lesson):
    """Auto, and the first statement shown with Stop and Pause enabled; from
    then on the test has a whole pace to act before the next one comes."""
    places = button_places(lesson)
    lesson.start_clock()
    lesson.click_at(*places["Auto"])
    lesson.wait(lambda s: s.row == 4 and s.enabled == AUTOMATIC, "row 4 in an automatic run")
    return places


def came_after(log, row, what):
    """How long after the run's step to `row` the change `what` came, by the
    page's clock: what the test's own steps took of the pace."""
    shown = [e["t"] for e in log if e["row"] == row]
    if shown and len(log) > 1:
        print(f"{what} {log[-1]['t'] - shown[0]:.0f} ms after row {row} showed (pace {PACE} ms)", flush=True)


def pause_both_ways(lesson, checks):
    with checks.case("Pause in an automatic run, and Pause again"):
        lesson.open(QUERY)
        places = start_automatic(lesson)
        lesson.click_at(*places["Pause"])
        state = lesson.wait(lambda s: s.enabled == BY_HAND, "Next, Stop and Pause enabled after Pause")
        checks.equal(state.row, 4, "Pause on row 4")
        came_after(lesson.clock(), 4, "Pause")
        moved = len(lesson.clock())
        time.sleep(QUIET)
        checks.equal(len(lesson.clock()), moved, f"nothing moves for {QUIET:g} s after Pause")

        lesson.press("Next")
        lesson.answer("42")
        state = lesson.wait(lambda s: s.row == 5 and s.cell == "42", "x written on row 5")
        checks.equal(state.enabled, BY_HAND, "by hand after the prompt: Next, Stop, Pause")
        moved = len(lesson.clock())
        time.sleep(QUIET)
        checks.equal(len(lesson.clock()), moved, f"nothing moves for {QUIET:g} s after the prompt")

        lesson.press("Pause")
        state = lesson.wait(lambda s: s.enabled == AUTOMATIC, "Stop and Pause enabled after Pause again")
        lesson.wait(lambda s: s.enabled == AT_REST and s.row is None, "the end of the run", timeout=3 * ONE_STEP)
        log = lesson.clock()[moved:]
        seen = [(e["row"], e["next"]) for e in log]
        checks.equal(seen, [(5, False), (6, False), (7, False), (0, False)],
                     "after Pause again Next is off, then rows 6, 7 and the end")
        # Both times are the page's own, noted as each change happened: the
        # click's handling and the timer's tick, with no poll between.
        if len(log) == 4:
            checks.near(log[1]["t"] - log[0]["t"], PACE, TOLERANCE_MS, "Pause again to row 6, ms")
        checks.equal(lesson.state().screen, f"Введите x: 42\n{browser.TWO_DIGIT}\n{THE_END}", "the screen at the end")


STOPS = [
    # (where, x or None for Stop before the prompt, the row to stop on, screen after Stop)
    ("on row 6", "100", 6, f"Введите x: 100\n{THE_END}"),
    ("right after Auto", None, 4, f"Введите x: \n{THE_END}"),
]


def stop(where, number, row, screen):
    def case(lesson, checks):
        with checks.case(f"Stop {where}"):
            lesson.open(QUERY)
            places = start_automatic(lesson)
            if number is not None:
                lesson.wait_prompt(timeout=ONE_STEP)
                lesson.answer(number)
                lesson.wait(lambda s: s.row == row and s.enabled == AUTOMATIC, f"row {row}", timeout=ONE_STEP)
            lesson.click_at(*places["Stop"])
            state = lesson.wait(lambda s: s.enabled == AT_REST, "the lesson at rest")
            came_after(lesson.clock(), row, "Stop")
            checks.equal(state.row, None, "no row is highlighted")
            checks.equal(state.cell, "?!", "the cell shows ?!")
            checks.equal(lesson.cell_look(), "idle", "the cell's colour is idle")
            checks.equal(tuple(ink for _, ink in lesson.rows_look()), ("black",) * 10, "the rows are black")
            checks.equal(state.screen, screen, "the screen keeps its lines and says the program ended")
            time.sleep(QUIET)
            state = lesson.state()
            # From the row stopped on: the prompt before it may be noted in
            # one entry or two, as the page's drawing falls.
            seen = [(e["row"], e["prompt"]) for e in lesson.clock()]
            since = seen[seen.index((row, False)):] if (row, False) in seen else seen
            checks.equal(since, [(row, False), (0, False)],
                         f"Stop on row {row}, and nothing moves for {QUIET:g} s after it")
            checks.equal((state.screen, state.enabled), (screen, AT_REST), "the screen and buttons stay")
    return case


if __name__ == "__main__":
    sys.exit(browser.run([pause_both_ways] + [stop(*s) for s in STOPS]))
