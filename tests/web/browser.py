"""Debian's Chromium, headless, driven through its own ChromeDriver, for the
tests that run the lesson's pages; and the ways a learner works the lesson's
page there: real clicks and keys, the page read through the browser's
accessibility tree and through its pixels."""

import base64
import collections
import json
import os
import pathlib
import shutil
import struct
import sys
import time
import traceback
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

SKIP = 77  # what ctest is told when there is no browser here


def find_browser():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = os.environ.get("CHROMIUM") or shutil.which(name)
        if found:
            return found
    return None


def start(width=1280, height=1024, scale=1):
    """A new headless browser with an empty profile, or exits as skipped."""
    browser, driver = find_browser(), shutil.which("chromedriver")
    if not browser or not driver:
        print("SKIP: no chromium and chromedriver here (packages chromium, chromium-driver)")
        sys.exit(SKIP)
    options = webdriver.ChromeOptions()
    options.binary_location = browser
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-features=Translate,MediaRouter", "--lang=ru",
                 f"--window-size={width},{height}", f"--force-device-scale-factor={scale}"):
        options.add_argument(flag)
    # Only root needs it, and root alone gets it: it turns off the browser's
    # own protection.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(driver), options=options)


def address(page, query=""):
    url = pathlib.Path(page).resolve().as_uri()
    return url + ("?" + query if query else "")


# ------------------------------------------------------------ the lesson

# The lesson's texts, written out once for the Python tests.
TEXTS = json.loads((pathlib.Path(__file__).resolve().parents[1] / "lesson" / "texts.json").read_text(encoding="utf-8"))
CAPTION = TEXTS["title"]
PROMPT_TITLE = TEXTS["prompt_title"]
PROMPT_LABEL = TEXTS["prompt"]
BUTTONS = ("Start", "Next", "Stop", "Auto", "Pause")
AT_REST = ("Start", "Auto")
BY_HAND = ("Next", "Stop", "Pause")
AUTOMATIC = ("Stop", "Pause")
LISTING = tuple(TEXTS["listing"])
TWO_DIGIT = TEXTS["two_digit"]
NOT_TWO_DIGIT = TEXTS["not_two_digit"]
THE_END = TEXTS["finished"]

# What the cell's colour says in words.
JUST_WRITTEN = "только что записано"
JUST_READ = "только что прочитано"
NOT_ACCESSED = "нет обращения"

# Colours as the page paints them.
YELLOW = (255, 255, 0)
WHITE = (255, 255, 255)
IDLE_CELL = (255, 255, 225)  # a stock Windows desktop's hint colour
READ_CELL = (255, 194, 128)
INKS = {"black": (0, 0, 0), "green": (0, 128, 0), "maroon": (128, 0, 0)}


def exit_status(driver, seconds=10):
    """The status the page's program ended with, once it has; None if it
    is still running after `seconds`."""
    deadline = time.monotonic() + seconds
    code = driver.execute_script("return window.iflessonExit")
    while code is None and time.monotonic() < deadline:
        time.sleep(0.05)
        code = driver.execute_script("return window.iflessonExit")
    return code


def squeezed(text):
    """Text as an accessible name gives it: blanks run together, none at the ends."""
    return " ".join(text.split())


def two_digit(number):
    return 10 <= number < 100


class Failure(Exception):
    """A check that did not hold; the case it is in stops there."""


# ---------------------------------------------------------------- checks

class Checks:
    """Counts what held and what did not, case by case; a failing case does
    not stop the others."""

    def __init__(self):
        self.failed = 0
        self.passed = 0
        self.current = ""

    def case(self, name):
        """A context for one case: a Failure or an error inside it is counted
        and reported, and the next case runs."""
        return _Case(self, name)

    def that(self, holds, what):
        if holds:
            self.passed += 1
            print(f"ok: {what}", flush=True)
            return True
        self.failed += 1
        print(f"FAIL: {self.current}: {what}", flush=True)
        return False

    def equal(self, got, want, what):
        if got == want:
            return self.that(True, what)
        return self.that(False, f"{what}: got {got!r}, expected {want!r}")

    def near(self, got, want, tolerance, what):
        return self.that(abs(got - want) <= tolerance, f"{what}: {got:.1f} (expected {want:g} ± {tolerance:g})")

    def must(self, holds, what):
        """A check the rest of the case stands on."""
        if not self.that(holds, what):
            raise Failure("cannot go on")

    def done(self):
        print(f"{self.passed} checks held, {self.failed} failed", flush=True)
        return 1 if self.failed else 0


class _Case:
    def __init__(self, checks, name):
        self.checks, self.name = checks, name

    def __enter__(self):
        self.checks.current = self.name
        print(f"--- {self.name}", flush=True)

    def __exit__(self, kind, error, trace):
        if kind is None or not issubclass(kind, Exception):
            return False
        self.checks.failed += 1
        if isinstance(error, Failure):
            print(f"FAIL: {self.name}: {error}", flush=True)
        else:
            print(f"FAIL: {self.name}: unexpected {kind.__name__}: {error}", flush=True)
            traceback.print_tb(trace)
        return True


def page_argument():
    """The lesson's page named on the command line."""
    if len(sys.argv) < 2:
        print(f"usage: {sys.argv[0]} path/to/if-lesson.html")
        sys.exit(2)
    page = pathlib.Path(sys.argv[1])
    if not page.is_file():
        print(f"FAIL: there is no page {page}")
        sys.exit(1)
    return page


def run(cases, **browser_size):
    """Runs a script's cases, each given a Lesson on one shared browser."""
    page = page_argument()
    checks = Checks()
    began = time.monotonic()
    lesson = Lesson(page, **browser_size)
    try:
        for case in cases:
            case(lesson, checks)
    finally:
        lesson.close()
    print(f"({time.monotonic() - began:.1f} s)")
    return checks.done()


# --------------------------------------------------------------- pictures

class Picture:
    """RGB pixels of part of the page as the screen shows it."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def colours(self, left=0, top=0, width=None, height=None):
        """How many pixels of each colour the area has."""
        width = self.width - left if width is None else width
        height = self.height - top if height is None else height
        left, right = max(left, 0), min(left + width, self.width)
        counts = collections.Counter()
        for y in range(max(top, 0), min(top + height, self.height)):
            row = self.rgb[(y * self.width + left) * 3:(y * self.width + right) * 3]
            counts.update(zip(row[0::3], row[1::3], row[2::3]))
        return counts

    def mode(self, *area):
        """The colour most of the area has."""
        return self.colours(*area).most_common(1)[0][0]

    def count_near(self, colour, tolerance, *area):
        return sum(n for p, n in self.colours(*area).items() if close(p, colour, tolerance))

    def ink_box(self, background, *area):
        """Left, top, right, bottom (inclusive) of what is not background, in
        the picture's coordinates; None when there is nothing."""
        left, top, width, height = (area + (0, 0, self.width, self.height)[len(area):])
        box = None
        for y in range(top, top + height):
            for x in range(left, left + width):
                if not close(self.pixel(x, y), background, 60):
                    box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), y)
        return box


    def ground(self, *area):
        """The colour the area stands on: the one most of its pixels have."""
        return self.mode(*area)

    def ink(self, ground, *area, least=3):
        """The colour of what is drawn on `ground` in the area: of the colours
        at least `least` pixels are near, the one of the most contrast with
        the ground. Edges that text is smoothed with only lower it. None when
        nothing is drawn."""
        counts = self.colours(*area)
        for colour in sorted(counts, key=lambda c: contrast(c, ground), reverse=True):
            if contrast(colour, ground) < 1.1:
                return None
            if sum(n for c, n in counts.items() if close(c, colour, 16)) >= least:
                return colour
        return None

    def lines(self, ink, ground):
        """The rows of pixels (y, top to bottom) where a line of ink goes all
        the way across what is drawn, gaps of a pixel allowed: a line under
        or through the text, which letters alone never make."""
        reach = max(abs(a - b) for a, b in zip(ink, ground)) / 2
        inked = [[max(abs(a - b) for a, b in zip(self.pixel(x, y), ground)) >= reach for x in range(self.width)]
                 for y in range(self.height)]
        xs = [x for row in inked for x, on in enumerate(row) if on]
        if not xs:
            return []
        left, right = min(xs), max(xs)
        found = []
        for y, row in enumerate(inked):
            run = best = gap = 0
            for x in range(left, right + 1):
                if row[x]:
                    run += 1 + gap
                    gap = 0
                elif run and gap < 1:
                    gap += 1
                else:
                    run = gap = 0
                best = max(best, run)
            if best >= 0.9 * (right - left + 1):
                found.append(y)
        return found


def close(a, b, tolerance):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def luminance(rgb):
    """Relative luminance, as the accessibility guidelines define it."""
    def channel(value):
        c = value / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """The contrast ratio of two colours, 1 to 21."""
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def decode_png(data):
    """The 8-bit RGB or RGBA, non-interlaced PNG a browser's screenshot is."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise ValueError(f"a PNG this does not read: depth {depth}, colour type {colour_type}")
    bpp = 3 if colour_type == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    prev = bytearray(stride)
    low7, top1 = int.from_bytes(b"\x7f" * stride, "big"), int.from_bytes(b"\x80" * stride, "big")
    rgb = bytearray()
    for y in range(height):
        base = y * (stride + 1)
        kind = raw[base]
        line = bytearray(raw[base + 1:base + 1 + stride])
        if kind == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif kind == 2:
            # Byte by byte, modulo 256, in one sum: the low seven bits of each
            # byte add without reaching the next, the top one is their xor.
            x, y = int.from_bytes(line, "big"), int.from_bytes(prev, "big")
            total = ((x & low7) + (y & low7)) ^ ((x ^ y) & top1)
            line = bytearray(total.to_bytes(stride, "big"))
        elif kind == 3:
            for x in range(stride):
                left = line[x - bpp] if x >= bpp else 0
                line[x] = (line[x] + ((left + prev[x]) >> 1)) & 255
        elif kind == 4:
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                b = prev[x]
                c = prev[x - bpp] if x >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if bpp == 3:
            rgb += line
        else:
            for i in range(0, stride, 4):
                rgb += line[i:i + 3]
    return Picture(width, height, rgb)


# ---------------------------------------------------- accessibility tree

class Node:
    """One node of the browser's accessibility tree, as a screen reader gets it."""

    def __init__(self, raw):
        self.role = raw.get("role", {}).get("value", "")
        self.name = raw.get("name", {}).get("value", "")
        self.description = raw.get("description", {}).get("value", "")
        self.value = raw.get("value", {}).get("value", "")
        self.props = {p["name"]: p.get("value", {}).get("value") for p in raw.get("properties", [])}
        self.backend = raw.get("backendDOMNodeId")
        self.children = []
        self.parent = None

    def __repr__(self):
        return f"{self.role} {self.name!r}"

    @property
    def disabled(self):
        return bool(self.props.get("disabled"))

    @property
    def selected(self):
        return bool(self.props.get("selected"))

    @property
    def focused(self):
        return bool(self.props.get("focused"))

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def all(self, role, name=None):
        return [n for n in self.walk() if n.role == role and (name is None or n.name == name)]

    def find(self, role, name=None):
        found = self.all(role, name)
        return found[0] if found else None

    def text(self):
        """What the node shows as text: its static texts, in order."""
        return "".join(n.name for n in self.walk() if n.role == "StaticText")

    def outline(self, depth=0, limit=99):
        """The node and what is below it, one line each, for a person to read."""
        words = [self.role, repr(self.name)]
        if self.description:
            words.append(f"description={self.description!r}")
        if self.value:
            words.append(f"value={self.value!r}")
        for flag in ("disabled", "selected", "focused", "modal", "readonly", "multiline", "live"):
            if self.props.get(flag) not in (None, False, "false"):
                words.append(f"{flag}={self.props[flag]}")
        lines = ["  " * depth + " ".join(words)]
        if self.role not in ("StaticText",) and depth < limit:
            for child in self.children:
                lines += child.outline(depth + 1, limit)
        return lines


def build_tree(raw_nodes):
    """The tree without the nodes a screen reader does not get: their children
    stand in their place."""
    raw = {n["nodeId"]: n for n in raw_nodes}

    def kept(node_id, parent):
        r = raw.get(node_id)
        if r is None:
            return []
        if r.get("ignored") or r.get("role", {}).get("value") in ("InlineTextBox", "none"):
            return [k for c in r.get("childIds", []) for k in kept(c, parent)]
        node = Node(r)
        node.parent = parent
        node.children = [k for c in r.get("childIds", []) for k in kept(c, node)]
        return [node]

    roots = kept(raw_nodes[0]["nodeId"], None)
    return roots[0] if roots else Node({})


class State:
    """What a learner sees of the lesson at one moment, read from the
    accessibility tree."""

    def __init__(self, tree):
        self.tree = tree
        self.dialog = tree.find("dialog")
        self.main = tree.find("main")
        options = tree.all("option")
        self.options = options
        selected = [i + 1 for i, o in enumerate(options) if o.selected]
        self.row = selected[0] if len(selected) == 1 else (None if not selected else tuple(selected))
        buttons = [b for b in tree.all("button") if b.name in BUTTONS]
        self.buttons = {b.name: b for b in buttons}
        self.enabled = tuple(b.name for b in buttons if not b.disabled)
        cell = tree.find("group", "X:")
        self.cell_node = cell
        self.cell = cell.text() if cell else None
        self.cell_description = cell.description if cell else None
        screen = tree.find("textbox", "Экран:")
        self.screen_node = screen
        self.screen = screen.value if screen else None
        focused = [n for n in tree.walk() if n.focused and n.role != "RootWebArea"]
        self.focus = focused[-1] if focused else None
        regions = [n for n in tree.walk() if n.props.get("live")]
        self.live_regions = regions
        spoken = [r.text() for r in regions if r.text()]
        self.live = spoken[0] if len(spoken) == 1 else (tuple(spoken) if spoken else "")

    def summary(self):
        if self.dialog:
            box = self.dialog.find("textbox")
            return f"prompt {self.dialog.name!r} with {box.value if box else None!r}"
        return (f"row={self.row} cell={self.cell!r} ({self.cell_description}) enabled={','.join(self.enabled)} "
                f"screen={self.screen!r}")


# ------------------------------------------------------------ the page

class Lesson:
    """The lesson's page in one headless browser, worked as a learner works
    it: clicks at places on the screen, keys, and what the screen shows."""

    def __init__(self, page, width=1280, height=1024):
        self.page = page
        self.driver = start(width, height)
        self.driver.set_script_timeout(10)

    def close(self):
        self.driver.quit()

    # -- opening

    def open(self, query="", ready=True):
        """Loads the page afresh; with `ready`, waits until the lesson shows."""
        self.driver.get(address(self.page, query))
        if ready:
            state = self.wait(lambda s: s.buttons.get("Start") and not s.buttons["Start"].disabled,
                              "the lesson's window to show", timeout=10)
            # Where the rows and the cell stand, kept for while the prompt
            # hides the window from the accessibility tree.
            self.listbox = self.rect(state.tree.find("listbox"))
            self.row_rects = [self.rect(o) for o in state.options]
            self.cell_rect = self.rect(state.cell_node)
            return state
        return None

    # -- reading

    def tree(self):
        return build_tree(self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"])

    def state(self):
        return State(self.tree())

    # A loaded machine can keep Chromium from drawing for a few seconds; a
    # wait ends as soon as its condition holds, so only a fault waits long.
    def wait(self, condition, what, timeout=10):
        """Reads the page until `condition(state)` holds; that state."""
        deadline = time.monotonic() + timeout
        while True:
            state = self.state()
            if condition(state):
                return state
            if time.monotonic() > deadline:
                raise Failure(f"no {what} within {timeout:g} s; the page shows {state.summary()}")
            time.sleep(0.02)

    def wait_prompt(self, timeout=10):
        state = self.wait(lambda s: s.dialog is not None, "prompt", timeout)
        return state

    def wait_answer_taken(self, timeout=10):
        """The prompt closed on a number and the step that asked for it done:
        the page goes on with the step only after the dialog has closed, so
        the cell shows x a moment after the prompt is gone."""
        return self.wait(lambda s: s.dialog is None and s.main is not None and s.cell != "?!",
                         "prompt closing on a number, x written", timeout)

    def rect(self, node):
        """The node's element's box in the viewport: x, y, width, height."""
        return self.call_on(node, "function() { var r = this.getBoundingClientRect();"
                                  " return [r.x, r.y, r.width, r.height]; }")

    def call_on(self, node, function):
        target = self.driver.execute_cdp_cmd("DOM.resolveNode", {"backendNodeId": node.backend})
        result = self.driver.execute_cdp_cmd("Runtime.callFunctionOn", {
            "objectId": target["object"]["objectId"], "functionDeclaration": function, "returnByValue": True})
        return result["result"].get("value")

    def viewport(self):
        return self.driver.execute_script("return [innerWidth, innerHeight]")

    def shot(self, x, y, width, height):
        """What the screen shows in that part of the viewport."""
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "optimizeForSpeed": True,
            "clip": {"x": x, "y": y, "width": width, "height": height, "scale": 1}})
        return decode_png(base64.b64decode(shot["data"]))

    def shot_of(self, node, inset=0):
        x, y, w, h = self.rect(node)
        return self.shot(x + inset, y + inset, w - 2 * inset, h - 2 * inset)

    # -- acting

    def click_at(self, x, y):
        action = ActionBuilder(self.driver, duration=0)
        action.pointer_action.move_to_location(int(x), int(y))
        action.pointer_action.click()
        action.perform()

    def click(self, node):
        x, y, w, h = self.rect(node)
        self.click_at(x + w / 2, y + h / 2)

    def press(self, button, state=None):
        """Clicks the button of that name."""
        state = state or self.state()
        node = state.buttons.get(button)
        if node is None:
            raise Failure(f"there is no button {button}; the page shows {state.summary()}")
        self.click(node)

    def mouse_away(self):
        """The pointer to the page's corner, off every control."""
        action = ActionBuilder(self.driver, duration=0)
        action.pointer_action.move_to_location(1, 1)
        action.perform()

    def keys(self, *strokes):
        """Keys pressed in turn; a stroke that is a tuple is held modifiers and a key."""
        chain = ActionChains(self.driver, duration=0)
        for stroke in strokes:
            if isinstance(stroke, tuple):
                *held, key = stroke
                for m in held:
                    chain.key_down(m)
                chain.send_keys(key)
                for m in reversed(held):
                    chain.key_up(m)
            else:
                chain.send_keys(stroke)
        chain.perform()

    def type(self, text):
        ActionChains(self.driver, duration=0).send_keys(text).perform()

    def answer(self, text, key=Keys.ENTER):
        """Types into the open prompt, then presses Enter."""
        self.wait_prompt()
        if text:
            self.type(text)
        self.keys(key)

    # -- the page's own record of when things changed, for the pace tests

    def start_clock(self):
        """From now on the page notes, at each change of the highlighted row,
        of the prompt or of Next, the time (performance.now()) and what shows;
        and counts the prompt's closings, also those it reopens at once."""
        self.driver.execute_script("""
            var log = window.lessonClock = [];
            window.lessonPromptClosings = 0;
            var options = Array.prototype.slice.call(document.querySelectorAll('[role=option]'));
            var next = Array.prototype.slice.call(document.querySelectorAll('button'))
                .filter(function(b) { return b.textContent.trim() === 'Next'; })[0];
            var note = function(changes) {
                (changes || []).forEach(function(c) {
                    if (c.attributeName === 'open' && c.oldValue !== null) ++window.lessonPromptClosings;
                });
                var row = 0;
                options.forEach(function(o, i) { if (o.getAttribute('aria-selected') === 'true') row = i + 1; });
                var prompt = Array.prototype.some.call(document.querySelectorAll('dialog'), function(d) { return d.open; });
                var nextOn = !next.disabled;
                var last = log[log.length - 1];
                // The page lets the marked row be drawn, and a screen reader
                // say it, before the prompt opens over it (a third of a
                // second): one step, timed when the row was marked.
                if (last && prompt && !last.prompt && last.row === row && performance.now() - last.t < 600) {
                    last.prompt = true;
                    last.next = nextOn;
                    return;
                }
                if (!last || last.row !== row || last.prompt !== prompt || last.next !== nextOn)
                    log.push({t: performance.now(), row: row, prompt: prompt, next: nextOn});
            };
            note();
            new MutationObserver(note).observe(document.body, {subtree: true, attributes: true,
                attributeOldValue: true, attributeFilter: ['aria-selected', 'open', 'disabled']});
        """)

    def prompt_closings(self):
        return self.driver.execute_script("return window.lessonPromptClosings")

    def clock(self):
        return self.driver.execute_script("return window.lessonClock")

    def clipboard(self):
        """The text on the clipboard, as a page allowed to read it gets it."""
        return self.driver.execute_async_script("""
            var done = arguments[arguments.length - 1];
            navigator.clipboard.readText().then(done, function(e) { done({error: String(e)}); });
        """)

    def set_clipboard(self, text):
        error = self.driver.execute_async_script("""
            var done = arguments[arguments.length - 1];
            navigator.clipboard.writeText(arguments[0]).then(function() { done(null); },
                                                             function(e) { done(String(e)); });
        """, text)
        if error:
            raise Failure(f"could not write the clipboard: {error}")

    def allow_clipboard(self):
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def cell_look(self):
        """The memory cell's background ('idle', 'yellow', 'read' or the RGB),
        read inside its sunken edge."""
        x, y, w, h = self.cell_rect
        return colour_name(self.shot(x + 5, y + 5, w - 10, h - 10).mode())

    def form_rect(self, state=None):
        state = state or self.state()
        return self.rect(state.main)

    # -- the look the browser asks for

    def emulate(self, features=()):
        """From now on the page sees these media features as the browser's
        (('forced-colors', 'active'), ...), as a desktop's contrast setting
        would give them; none: the browser's own."""
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": name, "value": value} for name, value in features]})

    def parts(self):
        """Where the page's parts stand in the viewport (x, y, width, height):
        the code rows, their numbers, the labels by their text, the tabs, the
        buttons (whole, their picture and their caption, and whether
        disabled), the screen, the cell and its caption, and the open
        prompt's title, label, text box and buttons."""
        return self.driver.execute_script("""
            var box = function(e) { if (!e) return null; var r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; };
            var all = function(selector, within) { return Array.prototype.slice.call((within || document).querySelectorAll(selector)); };
            var leaves = all('[data-control]').filter(function(e) { return e.childElementCount === 0 && e.tagName === 'DIV'; });
            var label = function(start) { return leaves.filter(function(e) { return e.textContent.indexOf(start) === 0; })[0]; };
            var cellLabel = label('X:');
            var cell = cellLabel && document.querySelector('[aria-labelledby="' + cellLabel.id + '"]');
            var dialog = document.querySelector('dialog[open]');
            return {
                rows: all('[role=option]').map(box),
                numbers: leaves.filter(function(e) { return /^[0-9]+$/.test(e.textContent) && e.closest('[aria-hidden=true]'); }).map(box),
                labels: {task: box(label('Задание:')), version: box(label('if-lesson ')), memory: box(label('Память:')),
                         screen: box(label('Экран:')), x: box(cellLabel)},
                tabs: all('[role=tab]').map(function(t) { return [t.textContent, box(t)]; }),
                buttons: all('button.bitbtn').map(function(b) {
                    return {name: b.textContent, disabled: b.disabled, box: box(b), glyph: box(b.querySelector('img')),
                            caption: box(b.querySelector('span'))}; }),
                screen: box(all('textarea').filter(function(t) { return t.getClientRects().length; })[0]),
                cell: box(cell), cellCaption: box(cell && cell.querySelector('span')),
                prompt: dialog && {box: box(dialog), title: box(dialog.querySelector('.titlebar span')),
                                   label: box(dialog.querySelector('label')), edit: box(dialog.querySelector('input')),
                                   close: box(dialog.querySelector('.closebox')),
                                   buttons: all('.buttons button', dialog).map(function(b) { return [b.textContent, box(b)]; })},
            };
        """)

    def shot_box(self, box, inset=0):
        x, y, w, h = box
        return self.shot(x + inset, y + inset, w - 2 * inset, h - 2 * inset)

    # -- the listing's look

    def rows_look(self):
        """For each code row: its background ('yellow', 'white' or the RGB)
        and its text's ink ('black', 'green', 'maroon' or None)."""
        lx, rects = self.listbox[0], self.row_rects
        top = min(r[1] for r in rects)
        bottom = max(r[1] + r[3] for r in rects)
        width = max(r[0] + r[2] for r in rects) - lx
        picture = self.shot(lx, top, width, bottom - top)
        looks = []
        for x, y, w, h in rects:
            area = (int(round(x - lx)), int(round(y - top)), int(w), int(h))
            counts = picture.colours(*area)
            looks.append((colour_name(counts.most_common(1)[0][0]), ink_name(counts)))
        return looks


def colour_name(rgb):
    names = {YELLOW: "yellow", WHITE: "white", IDLE_CELL: "idle", READ_CELL: "read"}
    for colour, name in names.items():
        if close(rgb, colour, 2):
            return name
    return rgb


def ink_name(counts):
    """The colour of the text drawn where the pixels were counted: the ink
    colour most of its solid pixels are near."""
    colours = counts.items()
    counts = {name: sum(n for p, n in colours if close(p, rgb, 40)) for name, rgb in INKS.items()}
    best = max(counts, key=counts.get)
    return best if counts[best] >= 15 else None


