"""A browser that cannot run WebAssembly gets one line saying so, and the
page neither hangs nor shows half a lesson. One that has no decoder of
base64 of its own, as older browsers have none, runs the lesson."""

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
        with checks.case("without the browser's own base64 decoder"):
            lesson = browser.Lesson(page)
            try:
                lesson.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                              {"source": "delete Uint8Array.fromBase64;"})
                state = lesson.open()
                checks.must(lesson.driver.execute_script("return typeof Uint8Array.fromBase64") == "undefined",
                            "the browser has no decoder of its own")
                checks.equal([browser.squeezed(o.name) for o in state.options],
                             [browser.squeezed(line) for line in browser.LISTING], "the code's rows")
                checks.equal(state.enabled, browser.AT_REST, "the buttons at rest")
            finally:
                lesson.close()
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
