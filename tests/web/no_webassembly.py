"""A browser that cannot run WebAssembly gets one line saying so, and the
page neither hangs nor shows half a lesson."""

import sys
import time

import browser

NOTICE = "if-lesson: this browser cannot run WebAssembly, which the lesson needs."


def main():
    page = browser.page_argument()
    checks = browser.Checks()
    driver = browser.start()
    try:
        with checks.case("without WebAssembly"):
            # The page as a browser that has none, or has it switched off,
            # runs it: the object is gone before the page's first script.
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": "delete globalThis.WebAssembly;"})
            driver.get(browser.address(page))
            checks.must(driver.execute_script("return typeof WebAssembly") == "undefined",
                        "the browser has no WebAssembly")
            time.sleep(0.5)
            lines = [line for line in driver.execute_script("return document.body.innerText").splitlines()
                     if line.strip()]
            checks.equal(lines, [NOTICE], "the page's text is one line")
            checks.equal(driver.execute_script("return document.querySelectorAll('main, dialog[open]').length"), 0,
                         "no window and no dialog")
        with checks.case("with WebAssembly"):
            plain = browser.start()
            try:
                plain.get(browser.address(page))
                shown = plain.execute_script("return document.body.innerText")
                checks.that(NOTICE not in shown, "the line is not shown where the lesson runs")
            finally:
                plain.quit()
    finally:
        driver.quit()
    return checks.done()


if __name__ == "__main__":
    sys.exit(main())
