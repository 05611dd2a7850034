#!/usr/bin/env python3
"""Takes the picture of the lesson's page that docs/ shows beside the desktop
window's: a run by hand stopped at the if statement (Start, Next, 42, Next),
the window alone (906 x 541, cut from the page's screenshot at scale 1), worked
by the mouse.

    tools/web-screenshot.py [build-web/if-lesson.html [docs/web-if.png]]

In a high-contrast look, with the address's query or the media features a
contrast setting gives the browser:

    tools/web-screenshot.py --query contrast=high build-web/if-lesson.html docs/web-contrast.png
    tools/web-screenshot.py --media forced-colors=active,prefers-color-scheme=dark \
        build-web/if-lesson.html docs/web-forced-dark.png

Needs Debian's chromium, chromium-driver and python3-selenium."""

import argparse
import base64
import pathlib
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "web"))

import browser  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description="The lesson's page at the if statement, as a PNG.")
    parser.add_argument("--query", default="", help="the address's query, e.g. contrast=high")
    parser.add_argument("--media", default="", help="media features, e.g. forced-colors=active,prefers-color-scheme=dark")
    parser.add_argument("page", nargs="?", default=ROOT / "build-web" / "if-lesson.html", type=pathlib.Path)
    parser.add_argument("out", nargs="?", default=ROOT / "docs" / "web-if.png", type=pathlib.Path)
    args = parser.parse_args()
    page, out = args.page, args.out
    if not page.is_file():
        sys.exit(f"there is no page {page}; build it with tools/build-web.sh")
    lesson = browser.Lesson(page)
    try:
        lesson.emulate([tuple(feature.split("=", 1)) for feature in args.media.split(",") if feature])
        lesson.open(args.query)
        lesson.press("Start")
        lesson.wait(lambda s: s.row == 4, "row 4")
        lesson.press("Next")
        prompt = lesson.wait_prompt().dialog
        lesson.type("42")
        # OK by the mouse, as the run's buttons: a key here would leave the
        # focus ring on Next, which the desktop's picture does not show.
        lesson.click(prompt.find("button", "OK"))
        lesson.wait(lambda s: s.row == 5 and s.cell == "42", "x written")
        lesson.press("Next")
        state = lesson.wait(lambda s: s.row == 6, "the if statement")
        # The pointer off the buttons, so that none shows as hovered.
        lesson.mouse_away()
        x, y, w, h = lesson.form_rect(state)
        shot = lesson.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "clip": {"x": x, "y": y, "width": w, "height": h, "scale": 1}})
    finally:
        lesson.close()
    data = base64.b64decode(shot["data"])
    width, height = struct.unpack(">II", data[16:24])
    if (width, height) != (906, 541):
        sys.exit(f"the window's picture is {width} x {height}, not 906 x 541")
    out.write_bytes(data)
    print(out)


if __name__ == "__main__":
    main()
