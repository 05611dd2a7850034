"""The listing on the second page is text to copy: selected all and copied
with Ctrl+C, by mouse and by keys only, the clipboard holds the ten lines
exactly, trailing blanks kept (one after "else", four after the last
writeln), no newline after the last. Typing into it changes nothing.
    listing_copy.py path/to/if-lesson.html"""

import sys

from selenium.webdriver.common.keys import Keys

import browser
from browser import LISTING

MARK = "(the clipboard before Ctrl+C)"
LISTING_TAB = "Скопировать текст программы"


def by_mouse(lesson):
    state = lesson.state()
    lesson.click(state.tree.find("tab", LISTING_TAB))
    state = lesson.wait(lambda s: s.tree.find("tabpanel", LISTING_TAB), "the listing's page")
    lesson.click(state.tree.find("tabpanel", LISTING_TAB).find("textbox"))


def by_keys(lesson):
    # The tabs have the focus at start.
    lesson.keys((Keys.CONTROL, Keys.PAGE_DOWN))
    lesson.wait(lambda s: s.tree.find("tabpanel", LISTING_TAB), "the listing's page")
    lesson.keys(Keys.TAB)


WAYS = [("by mouse", by_mouse), ("by keys", by_keys)]


def copy(way, reach):
    def case(lesson, checks):
        with checks.case(f"the listing copied {way}"):
            lesson.open()
            lesson.allow_clipboard()
            lesson.set_clipboard(MARK)
            reach(lesson)
            state = lesson.wait(lambda s: s.focus and s.focus.role == "textbox", "the listing with the focus")
            listing = state.focus
            checks.that(listing.props.get("readonly") and listing.props.get("multiline"),
                        "the listing is multi-line read-only text")
            checks.equal(listing.value, "\n".join(LISTING), "the listing shows the program")
            lesson.keys((Keys.CONTROL, "a"), (Keys.CONTROL, "c"))
            copied = lesson.clipboard()
            checks.equal(copied, "\n".join(LISTING), "Ctrl+A, Ctrl+C: the clipboard holds the ten lines exactly")
            lines = copied.split("\n") if isinstance(copied, str) else []
            if len(lines) == 10:
                checks.equal(len(lines[7]) - len(lines[7].rstrip(" ")), 1, "line 8 ends in one blank")
                checks.equal(len(lines[8]) - len(lines[8].rstrip(" ")), 4, "line 9 ends in four blanks")
            lesson.type("x")
            lesson.keys(Keys.DELETE, Keys.ENTER)
            checks.equal(lesson.state().focus.value, "\n".join(LISTING), "typing into the listing changes nothing")
    return case


if __name__ == "__main__":
    sys.exit(browser.run([copy(*way) for way in WAYS]))
