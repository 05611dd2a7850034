"""The lesson without the mouse. Tab visits the tabs, the screen and the
enabled buttons, in that order and round; Shift+Tab the other way; the
arrow keys walk the enabled buttons; Space and Enter press one. A whole run
by keys, the prompt answered with keys (Enter is OK, Esc is Cancel). A
button disabled while it has the focus leaves the focus with the window, so
the next Tab starts at the tabs. The tabs turn by the arrow keys, Home and
End, and by Ctrl+PageDown and Ctrl+PageUp; on the listing's page Tab goes
from the tabs to the listing and back.
    keyboard.py path/to/if-lesson.html"""

import sys

from selenium.webdriver.common.keys import Keys

import browser
from browser import AT_REST, AUTOMATIC, BY_HAND, CAPTION, THE_END

SHIFT_TAB = (Keys.SHIFT, Keys.TAB)
TABS = ("tab", "Демонстрация")
LISTING_TAB = ("tab", "Скопировать текст программы")
SCREEN = ("textbox", "Экран:")
WINDOW = ("main", CAPTION)


def button(name):
    return ("button", name)


def focus_of(state):
    return (state.focus.role, state.focus.name) if state.focus else None


def walk(lesson, checks, where, steps):
    """Each key and where the focus must be after it."""
    for key, want in steps:
        lesson.keys(key)
        try:
            state = lesson.wait(lambda s: focus_of(s) == want, f"focus on {want}", timeout=1)
        except browser.Failure:
            state = lesson.state()
        checks.equal(focus_of(state), want, f"{where}: {key_name(key)} puts the focus on {want[0]} {want[1]!r}")


def key_name(key):
    names = {Keys.TAB: "Tab", Keys.SPACE: "Space", Keys.ENTER: "Enter", Keys.ESCAPE: "Esc", Keys.LEFT: "Left",
             Keys.RIGHT: "Right", Keys.UP: "Up", Keys.DOWN: "Down", Keys.HOME: "Home", Keys.END: "End",
             Keys.PAGE_UP: "PageUp", Keys.PAGE_DOWN: "PageDown", Keys.SHIFT: "Shift", Keys.CONTROL: "Ctrl"}
    if isinstance(key, tuple):
        return "+".join(key_name(k) for k in key)
    return names.get(key, key)


def whole_run(lesson, checks):
    with checks.case("a whole run by keys"):
        state = lesson.open()
        checks.equal(focus_of(state), TABS, "at start the tabs have the focus")
        walk(lesson, checks, "at rest", [
            (Keys.TAB, SCREEN), (Keys.TAB, button("Start")), (Keys.TAB, button("Auto")), (Keys.TAB, TABS),
            (SHIFT_TAB, button("Auto")), (SHIFT_TAB, button("Start")), (SHIFT_TAB, SCREEN), (SHIFT_TAB, TABS),
            (Keys.TAB, SCREEN), (Keys.TAB, button("Start")),
            (Keys.RIGHT, button("Auto")), (Keys.DOWN, button("Start")), (Keys.LEFT, button("Auto")),
            (Keys.UP, button("Start")),
        ])
        checks.equal(lesson.state().row, None, "moving the focus pressed nothing")

        lesson.keys(Keys.SPACE)
        state = lesson.wait(lambda s: s.row == 4 and s.enabled == BY_HAND, "row 4 after Space on Start")
        checks.equal(focus_of(state), WINDOW, "Start, disabled with the focus, leaves it with the window")
        walk(lesson, checks, "in the run", [
            (Keys.TAB, TABS), (Keys.TAB, SCREEN), (Keys.TAB, button("Next")),
            (Keys.RIGHT, button("Stop")), (Keys.RIGHT, button("Pause")), (Keys.RIGHT, button("Next")),
            (Keys.LEFT, button("Pause")), (Keys.LEFT, button("Stop")), (Keys.LEFT, button("Next")),
            (Keys.TAB, button("Stop")), (Keys.TAB, button("Pause")), (Keys.TAB, TABS), (SHIFT_TAB, button("Pause")),
            (SHIFT_TAB, button("Stop")), (SHIFT_TAB, button("Next")),
        ])
        checks.equal(lesson.state().row, 4, "moving the focus pressed nothing")

        lesson.start_clock()
        lesson.keys(Keys.ENTER)
        state = lesson.wait_prompt()
        box = state.dialog.find("textbox")
        checks.equal((box.name, box.focused), (browser.PROMPT_LABEL.strip(), True), "Enter on Next: the prompt's text box has the focus")
        for typed, key, what in (("abc", Keys.ENTER, "'abc' and Enter"), ("5", Keys.ESCAPE, "'5' and Esc")):
            closings = lesson.prompt_closings()
            lesson.type(typed)
            lesson.keys(key)
            lesson.wait(lambda s: lesson.prompt_closings() > closings, f"the prompt closing after {what}")
            state = lesson.wait_prompt()
            box = state.dialog.find("textbox")
            checks.equal((box.value, box.focused), ("abc", True), f"after {what} the prompt offers 'abc' again")
        lesson.type("42")
        lesson.keys(Keys.ENTER)
        state = lesson.wait(lambda s: s.cell == "42", "x written")
        checks.equal(state.screen, f"{browser.PROMPT_LABEL}42", "42 and Enter: the screen")
        checks.equal(focus_of(state), button("Next"), "after the prompt the focus is back on Next")

        for key, row in ((Keys.SPACE, 6), (Keys.ENTER, 7)):
            lesson.keys(key)
            state = lesson.wait(lambda s: s.row == row, f"row {row}")
            checks.equal(focus_of(state), button("Next"), f"{key_name(key)} on Next: row {row}, the focus stays")
        lesson.keys(Keys.SPACE)
        state = lesson.wait(lambda s: s.enabled == AT_REST, "the end of the run")
        checks.equal(state.screen, f"{browser.PROMPT_LABEL}42\n{browser.TWO_DIGIT}\n{THE_END}", "the run's screen")
        checks.equal(focus_of(state), WINDOW, "Next, disabled with the focus, leaves it with the window")
        walk(lesson, checks, "at rest again", [(Keys.TAB, TABS), (Keys.TAB, SCREEN), (Keys.TAB, button("Start"))])


def auto_by_keys(lesson, checks):
    with checks.case("Auto and Stop by keys"):
        # A slow pace, so that the keys come before the first step.
        lesson.open("pace=5000")
        walk(lesson, checks, "at rest", [(SHIFT_TAB, button("Auto"))])
        lesson.keys(Keys.ENTER)
        state = lesson.wait(lambda s: s.enabled == AUTOMATIC, "an automatic run")
        checks.equal(focus_of(state), WINDOW, "Auto, disabled with the focus, leaves it with the window")
        walk(lesson, checks, "in the automatic run", [
            (Keys.TAB, TABS), (Keys.TAB, SCREEN), (Keys.TAB, button("Stop")), (Keys.RIGHT, button("Pause")),
            (Keys.RIGHT, button("Stop"))])
        lesson.keys(Keys.SPACE)
        state = lesson.wait(lambda s: s.enabled == AT_REST, "the lesson at rest after Space on Stop")
        checks.equal(state.screen, f"{browser.PROMPT_LABEL}\n{THE_END}", "Stop's screen")


def pages(lesson, checks):
    with checks.case("turning the pages by keys"):
        lesson.open()
        for key, page in ((Keys.RIGHT, 1), (Keys.LEFT, 0), (Keys.END, 1), (Keys.HOME, 0),
                          ((Keys.CONTROL, Keys.PAGE_DOWN), 1), ((Keys.CONTROL, Keys.PAGE_DOWN), 0),
                          ((Keys.CONTROL, Keys.PAGE_UP), 1)):
            lesson.keys(key)
            want = (LISTING_TAB if page else TABS)[1]
            state = lesson.wait(lambda s: shown_page(s) == want, f"the page {want!r}", timeout=1)
            checks.equal(focus_of(state), LISTING_TAB if page else TABS, f"{key_name(key)}: the page {want!r}, "
                         "the focus on its tab")
        listing = ("textbox", "")
        walk(lesson, checks, "on the listing's page", [
            (Keys.TAB, listing), (Keys.TAB, LISTING_TAB), (SHIFT_TAB, listing), (SHIFT_TAB, LISTING_TAB),
            (Keys.TAB, listing)])

        lesson.keys((Keys.CONTROL, Keys.PAGE_UP))
        state = lesson.wait(lambda s: shown_page(s) == TABS[1], "the first page")
        checks.that(state.focus is not None, f"Ctrl+PageUp from the listing: the focus stays in the window "
                    f"(on {focus_of(state)})")
        lesson.keys((Keys.CONTROL, Keys.PAGE_DOWN))
        try:
            state = lesson.wait(lambda s: shown_page(s) == LISTING_TAB[1], "the listing's page", timeout=1)
        except browser.Failure:
            state = lesson.state()
        checks.equal(shown_page(state), LISTING_TAB[1], "then Ctrl+PageDown turns back to the listing")


def shown_page(state):
    panels = state.tree.all("tabpanel")
    return panels[0].name if len(panels) == 1 else tuple(p.name for p in panels)


if __name__ == "__main__":
    sys.exit(browser.run([whole_run, auto_by_keys, pages]))
