"""Roles and names given for a screen reader after the window is shown
reach the page: tests/web/lateroles.cpp's page, read from the accessibility
tree, then ended by its Done button."""

import sys
import time

import browser


def main():
    page = browser.page_argument()
    checks = browser.Checks()
    lesson = browser.Lesson(page)
    driver = lesson.driver
    try:
        driver.get(browser.address(page))
        tree = lesson.wait(lambda s: s.tree.find("button", "Done") is not None, "the window", timeout=10).tree
        with checks.case("a list named after the window showed"):
            box = tree.find("listbox", "Поздний список")
            checks.must(box is not None, "the panel is a list by its name")
            options = box.all("option")
            checks.equal([o.text() for o in options], ["первый", "второй"], "its items, in order")
            checks.equal([o.selected for o in options], [False, True], "the second one selected")
        with checks.case("a decoration made after the window showed"):
            checks.that("скрытый" not in tree.text(), "its caption is left out")
        with checks.case("the program goes on to its end"):
            lesson.click(tree.find("button", "Done"))
            deadline = time.monotonic() + 10
            code = None
            while code is None and time.monotonic() < deadline:
                code = driver.execute_script("return window.iflessonExit")
                time.sleep(0.05)
            checks.equal(code, 0, "it ended by itself with status 0")
    finally:
        lesson.close()
    return checks.done()


if __name__ == "__main__":
    sys.exit(main())
