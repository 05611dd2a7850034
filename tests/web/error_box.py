"""What a handler throws goes into an error box with its text, over the
page, and the program goes on: tests/web/errorbox.cpp's page, clicked twice
as a user would, its box read from the accessibility tree and closed by OK
and by Enter. In each high-contrast look the browser can ask for (forced
colours dark and light, prefers-contrast: more) the box's title, text, OK
and close box are at least 4.5:1 against what they stand on, measured from
the screen's pixels."""

import sys

from selenium.webdriver.common.keys import Keys

import browser
from contrast import LOOKS, TEXT


def readable_box(lesson, checks, page, look, features):
    with checks.case(f"the error box in {look}"):
        lesson.emulate(features)
        lesson.driver.get(browser.address(page))
        tree = lesson.wait(lambda s: s.tree.find("button", "Throw") is not None, "the window", timeout=10).tree
        lesson.click(tree.find("button", "Throw"))
        box = lesson.wait(lambda s: s.tree.find("alertdialog") is not None, "the error box").tree.find("alertdialog")
        lesson.mouse_away()
        parts = lesson.driver.execute_script("""
            var d = document.querySelector('dialog[open]');
            var box = function(e) { var r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; };
            return [['title', box(d.querySelector('.titlebar span')), 0], ['text', box(d.querySelector('p')), 0],
                    ['OK', box(d.querySelector('.buttons button')), 3], ['close box', box(d.querySelector('.closebox')), 2]];
        """)
        for what, rect, inset in parts:
            picture = lesson.shot_box(rect, inset)
            ground = picture.ground()
            ink = picture.ink(ground)
            ratio = browser.contrast(ink, ground) if ink else 1.0
            checks.that(ratio >= TEXT, f"the box's {what} {ratio:.2f}:1 ({ink} on {ground})")
        lesson.click(box.find("button", "OK"))
        lesson.wait(lambda s: s.tree.find("alertdialog") is None, "the box to close")
        lesson.emulate()


def main():
    page = browser.page_argument()
    checks = browser.Checks()
    lesson = browser.Lesson(page)
    driver = lesson.driver
    try:
        # The page's own program takes no address: the looks the browser asks for.
        for look, query, features in LOOKS:
            if features:
                readable_box(lesson, checks, page, look, features)
        driver.get(browser.address(page))
        for number, close in ((1, "OK"), (2, Keys.ENTER)):
            with checks.case(f"throw number {number}, closed by {'OK' if close == 'OK' else 'Enter'}"):
                tree = lesson.wait(lambda s: s.tree.find("button", "Throw") is not None
                                   and s.dialog is None, "the window", timeout=10).tree
                lesson.click(tree.find("button", "Throw"))
                box = lesson.wait(lambda s: s.tree.find("alertdialog") is not None, "the error box").tree
                alert = box.find("alertdialog")
                checks.equal(alert.name, "if-lesson", "the box is named by the program")
                checks.equal(alert.description, f"Сбой номер {number}", "it says what was thrown")
                checks.equal(alert.props.get("modal"), True, "it is modal")
                if close == "OK":
                    lesson.click(alert.find("button", "OK"))
                else:
                    checks.that(alert.find("button", "OK").focused, "OK has the focus")
                    lesson.keys(Keys.ENTER)
                lesson.wait(lambda s: s.tree.find("alertdialog") is None, "the box to close")
        with checks.case("the program goes on to its end"):
            checks.equal(browser.exit_status(driver), 0, "it ended by itself with status 0")
    finally:
        lesson.close()
    return checks.done()


if __name__ == "__main__":
    sys.exit(main())
