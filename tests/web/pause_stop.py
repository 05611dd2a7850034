"""Pause and Stop in an automatic run. Pause switches to stepping by hand
(Next works, nothing moves by itself) and back (Next is off again, and the
next statement comes one interval later). Stop in the middle of a run, or
right after Auto, resets the window; the screen keeps its lines and gets
"Программа закончена...", and the run does not go on.
    pause_stop.py path/to/if-lesson.html"""

import sys
import time

import browser
from browser import AT_REST, AUTOMATIC, BY_HAND, THE_END
from auto_pace import TOLERANCE_MS

PACE = 1000
# Longer than an interval: a timer still running would have ticked.
QUIET = PACE / 1000 + 0.2


def pause_both_ways(lesson, checks):
    with checks.case("Pause in an automatic run, and Pause again"):
        lesson.open()
        lesson.start_clock()
        lesson.press("Auto")
        lesson.press("Pause")
        state = lesson.wait(lambda s: s.enabled == BY_HAND, "Next, Stop and Pause enabled after Pause")
        checks.equal(state.row, 4, "Pause on row 4")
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
        lesson.wait(lambda s: s.enabled == AT_REST and s.row is None, "the end of the run", timeout=3 * PACE / 1000 + 3)
        log = lesson.clock()[moved:]
        seen = [(e["row"], e["next"]) for e in log]
        checks.equal(seen, [(5, False), (6, False), (7, False), (0, False)],
                     "after Pause again Next is off, then rows 6, 7 and the end")
        if len(log) == 4:
            for what, start, end in (("Pause to row 6", 0, 1), ("row 6 to row 7", 1, 2), ("row 7 to the end", 2, 3)):
                checks.near(log[end]["t"] - log[start]["t"], PACE, TOLERANCE_MS, f"{what}, ms")
        checks.equal(lesson.state().screen, f"Введите x: 42\n{browser.TWO_DIGIT}\n{THE_END}", "the screen at the end")


STOPS = [
    # (where, x or None for Stop before the prompt, the rows to wait for, screen after Stop)
    ("on row 6", "100", 6, f"Введите x: 100\n{THE_END}"),
    ("right after Auto", None, 4, f"Введите x: \n{THE_END}"),
]


def stop(where, number, row, screen):
    def case(lesson, checks):
        with checks.case(f"Stop {where}"):
            lesson.open()
            lesson.press("Auto")
            if number is not None:
                lesson.answer(number)
            lesson.wait(lambda s: s.row == row and s.enabled == AUTOMATIC, f"row {row}", timeout=PACE / 1000 + 3)
            lesson.start_clock()
            lesson.press("Stop")
            state = lesson.wait(lambda s: s.enabled == AT_REST, "the lesson at rest")
            checks.equal(state.row, None, "no row is highlighted")
            checks.equal(state.cell, "?!", "the cell shows ?!")
            checks.equal(lesson.cell_look(), "idle", "the cell's colour is idle")
            checks.equal(tuple(ink for _, ink in lesson.rows_look()), ("black",) * 10, "the rows are black")
            checks.equal(state.screen, screen, "the screen keeps its lines and says the program ended")
            time.sleep(QUIET)
            state = lesson.state()
            checks.equal([(e["row"], e["prompt"]) for e in lesson.clock()], [(row, False), (0, False)],
                         f"nothing moves for {QUIET:g} s after Stop")
            checks.equal((state.screen, state.enabled), (screen, AT_REST), "the screen and buttons stay")
    return case


if __name__ == "__main__":
    sys.exit(browser.run([pause_both_ways] + [stop(*s) for s in STOPS]))
