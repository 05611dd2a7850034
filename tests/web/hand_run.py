"""Runs by hand with 42 (two-digit) and 100 (not): at every statement the
highlighted row (the selected list item, painted yellow), the memory cell
(its number and colour), the colours of the rows, the screen's text and the
buttons that work; at the end the window at rest, and a second run that
starts afresh.
    hand_run.py path/to/if-lesson.html"""

import sys

import browser
from browser import AT_REST, BY_HAND, THE_END

BLACK = ("black",) * 10


def statements(number):
    """What each click shows: (button, row, cell, cell colour, screen, enabled, row inks)."""
    two = browser.two_digit(number)
    line = browser.TWO_DIGIT if two else browser.NOT_TWO_DIGIT
    branch = 7 if two else 9
    coloured = ("black",) * 5 + ("green" if two else "maroon", "green", "maroon", "maroon", "black")
    echoed = f"{browser.PROMPT_LABEL}{number}"
    return [
        ("Next", 6, str(number), "read", echoed, BY_HAND, coloured),
        ("Next", branch, str(number), "read", f"{echoed}\n{line}", BY_HAND, coloured),
        ("Next", None, "?!", "idle", f"{echoed}\n{line}\n{THE_END}", AT_REST, BLACK),
    ]


def expect(lesson, checks, when, row, cell, colour, screen, enabled, inks):
    state = lesson.wait(lambda s: s.dialog is None and s.row == row and s.enabled == enabled,
                        f"row {row} with {', '.join(enabled)} enabled")
    checks.equal(state.row, row, f"{when}: the selected row")
    checks.equal(state.cell, cell, f"{when}: the cell shows")
    checks.equal(state.screen, screen, f"{when}: the screen")
    checks.equal(state.enabled, enabled, f"{when}: the buttons that work")
    looks = lesson.rows_look()
    backgrounds = tuple(b for b, _ in looks)
    want = tuple("yellow" if i + 1 == row else "white" for i in range(10))
    checks.equal(backgrounds, want, f"{when}: the rows' backgrounds")
    checks.equal(tuple(ink for _, ink in looks), inks, f"{when}: the rows' text colours")
    checks.equal(lesson.cell_look(), colour, f"{when}: the cell's colour")


def hand_run(number):
    def case(lesson, checks):
        with checks.case(f"a run by hand with {number}"):
            state = lesson.open()
            checks.equal(state.enabled, AT_REST, "at start: the buttons that work")
            checks.equal(state.row, None, "at start: no row is selected")
            checks.equal(state.cell, "?!", "at start: the cell shows")
            checks.equal(tuple(ink for _, ink in lesson.rows_look()), BLACK, "at start: the rows are black")

            lesson.press("Start")
            expect(lesson, checks, "after Start", 4, "?!", "idle", browser.PROMPT_LABEL, BY_HAND, BLACK)

            lesson.press("Next")
            prompt = lesson.wait_prompt().dialog
            checks.equal(prompt.name, browser.PROMPT_TITLE, "Next on row 5: the prompt opens")
            box = prompt.find("textbox")
            checks.equal(box.value if box else None, "", "the run's first prompt is empty")
            looks = lesson.rows_look()
            checks.equal(tuple(b for b, _ in looks), tuple("yellow" if i == 4 else "white" for i in range(10)),
                         "while the prompt is open, row 5 is highlighted")
            checks.equal(lesson.cell_look(), "idle", "while the prompt is open, the cell is not accessed")

            lesson.answer(str(number))
            lesson.wait_answer_taken()
            expect(lesson, checks, f"after {number} and Enter", 5, str(number), "yellow",
                   f"{browser.PROMPT_LABEL}{number}", BY_HAND, BLACK)

            for button, row, cell, colour, screen, enabled, inks in statements(number):
                lesson.press(button)
                expect(lesson, checks, f"{button} to row {row}" if row else f"{button} at the end",
                       row, cell, colour, screen, enabled, inks)

            # A second run clears the screen first; Stop ends it at once.
            lesson.press("Start")
            expect(lesson, checks, "Start again", 4, "?!", "idle", browser.PROMPT_LABEL, BY_HAND, BLACK)
            lesson.press("Stop")
            expect(lesson, checks, "Stop at row 4", None, "?!", "idle", f"{browser.PROMPT_LABEL}\n{THE_END}", AT_REST, BLACK)
    return case


if __name__ == "__main__":
    sys.exit(browser.run([hand_run(42), hand_run(100)]))
