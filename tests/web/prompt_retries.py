"""The prompt for x comes back at once until a number is accepted: after
text that is no integer, nothing, -32001, a number too big for 32 bits, a
number with a blank after it, Cancel, Esc and the close box. It comes back
with the last text OK'd, all of it selected (Ctrl+C copies it, typing
replaces it), while the program still waits on row 5. Then $1F is taken as
31: the cell shows the number, the screen the text as typed. The next run's
first prompt is empty again. Next clicked by a script behind the open prompt
does nothing.
    prompt_retries.py path/to/if-lesson.html"""

import sys
import time

from selenium.webdriver.common.keys import Keys

import browser

MARK = "(the clipboard before Ctrl+C)"

# What the learner types over the offered text, how the prompt is answered,
# and the text it comes back with.
RETRIES = [
    ("abc", "Enter", "abc"),
    ("", "Enter", ""),
    ("-32001", "Enter", "-32001"),
    ("2147483648", "Enter", "2147483648"),
    ("42 ", "Enter", "42 "),
    # Not OK'd: the prompt offers the last text that was.
    ("7", "Cancel", "42 "),
    ("8", "Esc", "42 "),
    ("9", "close box", "42 "),
]


def answer(lesson, how):
    if how == "Enter":
        lesson.keys(Keys.ENTER)
    elif how == "Esc":
        lesson.keys(Keys.ESCAPE)
    else:
        prompt = lesson.state().dialog
        lesson.click(prompt.find("button", "Cancel" if how == "Cancel" else "Close"))


def offered(lesson, checks, what, text):
    """The prompt is open again with `text`, all of it selected, and the
    program still on row 5 with x not yet written."""
    state = lesson.wait_prompt()
    box = state.dialog.find("textbox")
    checks.equal(state.dialog.name, browser.PROMPT_TITLE, f"{what}: the prompt is open")
    checks.equal(box.value, text, f"{what}: the text offered")
    checks.that(box.focused, f"{what}: the text box has the keyboard focus")
    if text:
        lesson.set_clipboard(MARK)
        lesson.keys((Keys.CONTROL, "c"))
        checks.equal(lesson.clipboard(), text, f"{what}: Ctrl+C copies the selection")
    checks.equal(tuple(b for b, _ in lesson.rows_look()), tuple("yellow" if i == 4 else "white" for i in range(10)),
                 f"{what}: row 5 is still highlighted")
    checks.equal(lesson.cell_look(), "idle", f"{what}: x is not written")


def retries(lesson, checks):
    with checks.case("every wrong answer brings the prompt back"):
        lesson.open()
        lesson.allow_clipboard()
        lesson.press("Start")
        lesson.wait(lambda s: s.row == 4, "row 4")
        lesson.start_clock()
        lesson.press("Next")
        offered(lesson, checks, "the first prompt", "")
        for typed, how, back in RETRIES:
            what = f"{typed!r} and {how}"
            closings = lesson.prompt_closings()
            # Typing replaces all that was offered; Backspace takes it away.
            lesson.type(typed or Keys.BACKSPACE)
            state = lesson.wait(lambda s: s.dialog and s.dialog.find("textbox").value == typed,
                                f"the prompt holding {typed!r} alone")
            answer(lesson, how)
            lesson.wait(lambda s: lesson.prompt_closings() > closings, f"the prompt closing after {what}")
            offered(lesson, checks, f"after {what}", back)

        lesson.type("$1F")
        lesson.keys(Keys.ENTER)
        state = lesson.wait_answer_taken()
        checks.equal(state.cell, "31", "$1F is taken: the cell shows 31")
        checks.equal(state.screen, "Введите x: $1F", "the screen shows the text as typed")
        checks.equal(state.row, 5, "the program is on row 5")
        checks.equal(lesson.cell_look(), "yellow", "x is written")
        checks.equal([(e["row"], e["prompt"]) for e in lesson.clock()][-1], (5, False),
                     "the program did not go on while the prompt was open")

        lesson.press("Stop")
        lesson.wait(lambda s: s.enabled == browser.AT_REST, "the lesson at rest")
        lesson.press("Start")
        lesson.wait(lambda s: s.row == 4, "row 4")
        lesson.press("Next")
        offered(lesson, checks, "the next run's first prompt", "")
        lesson.type(" 05")
        lesson.keys(Keys.ENTER)
        state = lesson.wait_answer_taken()
        checks.equal((state.cell, state.screen), ("5", "Введите x:  05"),
                     "' 05' is taken: the cell shows 5, the screen the text")


# A script's click on Next, which no hand makes: at once, or behind a prompt.
CLICK_NEXT = """Array.prototype.filter.call(document.querySelectorAll('button.bitbtn'),
    function(b) { return b.textContent.trim() === 'Next'; })[0].click();"""


def prompt_opened(lesson):
    """A fresh run by hand on the statement that reads x, its prompt open."""
    lesson.open()
    lesson.press("Start")
    lesson.wait(lambda s: s.row == 4, "row 4")
    lesson.press("Next")
    lesson.wait_prompt()


def next_right_after_ok(lesson, checks):
    """A click on Next that comes as the prompt closes is the next step's,
    never a second prompt inside the first."""
    with checks.case("Next clicked in the same moment as OK"):
        prompt_opened(lesson)
        lesson.type("42")
        # Both in one script, as fast as no hand could: the dialog closes on
        # OK's click, and the window takes the next click at once.
        lesson.driver.execute_script("document.querySelector('dialog[open] button[value=ok]').click();" + CLICK_NEXT)
        state = lesson.wait(lambda s: s.row == 6, "row 6")
        time.sleep(0.3)
        state = lesson.state()
        checks.equal((state.row, state.cell, state.dialog is None), (6, "42", True),
                     "Next went on to the if statement, with 42 read and no prompt open")
        checks.equal(lesson.driver.execute_script("return document.querySelectorAll('dialog[open]').length"), 0,
                     "no second prompt")


def next_behind_the_prompt(lesson, checks):
    """Nothing behind the open prompt can be used, not even by a script's
    click: the step that reads x ends when x is read, and only then."""
    with checks.case("Next clicked behind the open prompt"):
        prompt_opened(lesson)
        lesson.driver.execute_script(CLICK_NEXT)
        time.sleep(0.3)
        checks.equal(tuple(b for b, _ in lesson.rows_look()), tuple("yellow" if i == 4 else "white" for i in range(10)),
                     "after the click behind it, row 5 is still highlighted")
        checks.equal(lesson.cell_look(), "idle", "after the click behind it, x is not written")
        checks.equal(lesson.driver.execute_script("return document.querySelectorAll('dialog[open]').length"), 1,
                     "after the click behind it, the one prompt is open")
        checks.equal(lesson.wait_prompt().dialog.find("textbox").focused, True,
                     "after the click behind it, the prompt's box has the keyboard focus")
        lesson.type("42")
        lesson.keys(Keys.ENTER)
        state = lesson.wait_answer_taken()
        checks.equal((state.row, state.cell, state.screen, state.dialog is None), (5, "42", "Введите x: 42", True),
                     "OK reads 42 and closes the prompt")
        lesson.press("Next")
        state = lesson.wait(lambda s: s.row == 6, "row 6")
        checks.equal(lesson.driver.execute_script("return document.querySelectorAll('dialog[open]').length"), 0,
                     "no prompt is open at the if statement")


if __name__ == "__main__":
    sys.exit(browser.run([retries, next_right_after_ok, next_behind_the_prompt]))
