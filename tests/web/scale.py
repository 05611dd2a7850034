"""The address's options. ?scale=F enlarges the whole window by F on the
screen (its frame measured in the page's pixels, as well as its box), and
its text stays text: still read out, and drawn at the larger size, not
stretched. A wrong value shows one notice line naming it, one for each, and
the lesson starts as without it: at its own size, pace and look.
    scale.py path/to/if-lesson.html"""

import sys

import browser
from browser import close
from auto_pace import TOLERANCE_MS

WIDTH, HEIGHT = 906, 541
RING = (138, 138, 138)  # the 1 px line the page draws round the window

CASES = [
    # (query, the window's factor, the options a notice names, with their values)
    ("scale=1.5", 1.5, []),
    ("scale=9", 1, [("scale", "9")]),
    ("pace=abc", 1, [("pace", "'abc'")]),
    ("scale=9&pace=abc", 1, [("scale", "9"), ("pace", "'abc'")]),
    # The standard look, its grey line round the window, stays.
    ("contrast=low", 1, [("contrast", "'low'")]),
]


def on_screen_size(lesson):
    """The window's width and height inside the line drawn round it, found
    on a line and a column of the screen through its middle."""
    x, y, w, h = lesson.form_rect()
    vw, vh = lesson.viewport()
    line = lesson.shot(0, int(y + h / 2), vw, 1)
    column = lesson.shot(int(x + w / 2), 0, 1, vh)
    xs = [i for i in range(vw) if close(line.pixel(i, 0), RING, 4)]
    ys = [i for i in range(vh) if close(column.pixel(0, i), RING, 4)]
    if len(xs) < 2 or len(ys) < 2:
        raise browser.Failure("no line drawn round the window")
    return xs[-1] - xs[0] - 1, ys[-1] - ys[0] - 1


def first_row_ink(lesson):
    """The box of the first code row's ink: its width and height."""
    x, y, w, h = lesson.row_rects[0]
    picture = lesson.shot(x, y, w, h)
    box = picture.ink_box(browser.WHITE)
    if box is None:
        raise browser.Failure("the first code row shows nothing")
    return box[2] - box[0] + 1, box[3] - box[1] + 1


class Baseline:
    ink = None


def at_default(lesson, checks):
    with checks.case("without options"):
        state = lesson.open()
        checks.equal(state.tree.all("alert"), [], "no notice")
        size = on_screen_size(lesson)
        checks.equal(size, (WIDTH, HEIGHT), "the window on the screen")
        Baseline.ink = first_row_ink(lesson)
        print(f"the first row's ink is {Baseline.ink[0]} x {Baseline.ink[1]} px")


def with_query(query, factor, named):
    def case(lesson, checks):
        with checks.case(f"?{query}"):
            state = lesson.open(query)
            notices = state.tree.all("alert")
            checks.equal(len(notices), len(named), "one notice for each wrong value")
            for notice, (option, value) in zip(notices, named):
                text = notice.text()
                checks.that(f"{option}: {value}" in text and "\n" not in text,
                            f"the notice names {option} and its value on one line: {text!r}")
                checks.that(lesson.rect(notice)[3] < 40, "the notice is one line high")
            w, h = on_screen_size(lesson)
            checks.that(abs(w - WIDTH * factor) <= 1 and abs(h - HEIGHT * factor) <= 1,
                        f"the window on the screen is {w} x {h} (expected {WIDTH * factor:g} x {HEIGHT * factor:g})")
            box = lesson.form_rect(state)
            checks.that(abs(box[2] - WIDTH * factor) <= 0.5 and abs(box[3] - HEIGHT * factor) <= 0.5,
                        f"the window's box is {box[2]:g} x {box[3]:g}")
            row = lesson.row_rects[0]
            checks.near(row[3], 29 * factor, 0.5, "a code row's height, px")

            if factor != 1:
                # The rows are still text a screen reader reads, and the
                # text is drawn larger by the factor.
                checks.equal([browser.squeezed(o.name) for o in state.options],
                             [browser.squeezed(t) for t in browser.LISTING], "the code rows are text")
                ink = first_row_ink(lesson)
                if Baseline.ink:
                    checks.that(abs(ink[0] - Baseline.ink[0] * factor) <= 3
                                and abs(ink[1] - Baseline.ink[1] * factor) <= 2,
                                f"the first row's ink is {ink[0]} x {ink[1]} px, {factor:g} times that without scale")

            if any(option == "pace" for option, _ in named):
                # The default pace: row 4 to row 5 in one second.
                lesson.start_clock()
                lesson.press("Auto")
                lesson.wait_prompt(timeout=3)
                log = [e for e in lesson.clock() if e["row"]]
                checks.equal([e["row"] for e in log], [4, 5], "Auto: rows 4 and 5")
                if len(log) == 2:
                    checks.near(log[1]["t"] - log[0]["t"], 1000, TOLERANCE_MS, "row 4 to row 5, ms")
            else:
                lesson.press("Start")
                state = lesson.wait(lambda s: s.row == 4, "row 4 after Start")
                checks.equal(state.screen, "Введите x: ", "the lesson works: Start writes the prompt")
    return case


if __name__ == "__main__":
    # Room for the window at 1.5 times its size.
    sys.exit(browser.run([at_default] + [with_query(*c) for c in CASES], width=1700, height=1200))
