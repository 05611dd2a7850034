"""Each control where the desktop window has it: the window's 906 x 541
client area centred in the browser's window, at two sizes of it, and every
control's box (found through the accessibility tree, measured with
getBoundingClientRect) against the rectangles in layout.json, relative to
the window; the ten code rows 29 px high, one under the other.
    layout.py path/to/if-lesson.html"""

import json
import pathlib
import sys

import browser

FIXTURE = json.loads((pathlib.Path(__file__).parent / "layout.json").read_text(encoding="utf-8"))
LISTING_TAB = "Скопировать текст программы"


def parent(node):
    return node.parent if node else None


def button(name):
    return lambda tree: tree.find("button", name)


# How a learner's screen reader finds each control of the fixture.
FINDERS = {
    "TabSheet1": lambda tree: tree.find("tabpanel", "Демонстрация"),
    # The task line is a label filling its panel.
    "Panel7": lambda tree: parent(parent(next((n for n in tree.walk() if n.role == "StaticText"
                                                and n.name.startswith("Задание:")), None))),
    "Panel6": lambda tree: parent(tree.find("button", "Start")),
    "bbStart": button("Start"),
    "bbNext": button("Next"),
    "bbStop": button("Stop"),
    "bbAuto": button("Auto"),
    "bbPauseAuto": button("Pause"),
    "Panel8": lambda tree: parent(tree.find("listbox")),
    "CodePanel": lambda tree: tree.find("listbox"),
    "Panel2": lambda tree: tree.find("group", "Память:"),
    "z_x": lambda tree: tree.find("group", "X:"),
    "mOut": lambda tree: tree.find("textbox", "Экран:"),
    "TabSheet2": lambda tree: tree.find("tabpanel", LISTING_TAB),
    "Memo1": lambda tree: (tree.find("tabpanel", LISTING_TAB) or browser.Node({})).find("textbox"),
}


def expected_rects():
    """Each control's rectangle relative to the window, and whether it is on
    the listing's page."""
    at = {"form": (0, 0) + tuple(FIXTURE["form"])}
    on_listing = {"form": False}
    for name, inside, left, top, width, height in FIXTURE["controls"]:
        px, py = at[inside][:2]
        at[name] = (px + left, py + top, width, height)
        on_listing[name] = on_listing[inside] or name == "TabSheet2"
    return at, on_listing


def relative(rect, form):
    return tuple(round(v - o, 2) for v, o in zip(rect, (form[0], form[1], 0, 0)))


def measure(lesson, checks, names, at):
    state = lesson.state()
    form = lesson.form_rect(state)
    for name in names:
        node = FINDERS[name](state.tree)
        if node is None or node.backend is None:
            checks.that(False, f"{name} is in the accessibility tree")
            continue
        got = relative(lesson.rect(node), form)
        checks.that(all(abs(g - w) <= 0.5 for g, w in zip(got, at[name])),
                    f"{name} at {fmt(got)} (expected {fmt(at[name])}) as {node.role} {node.name!r}")
    return state, form


def fmt(rect):
    x, y, w, h = rect
    return f"{x:g},{y:g} {w:g}x{h:g}"


WINDOW_SIZES = [(1280, 1024), (1100, 800)]


def layout(lesson, checks):
    at, on_listing = expected_rects()
    for width, height in WINDOW_SIZES:
        with checks.case(f"the window in a {width} x {height} browser"):
            lesson.driver.set_window_size(width, height)
            lesson.open()
            vw, vh = lesson.viewport()
            x, y, w, h = lesson.form_rect()
            checks.equal((w, h), tuple(FIXTURE["form"]), "the window's client area")
            checks.that(abs(x + w / 2 - vw / 2) <= 0.5 and abs(y + h / 2 - vh / 2) <= 0.5,
                        f"centred in the {vw} x {vh} viewport: at {x:g},{y:g}")

    with checks.case("the controls on the first page"):
        state, form = measure(lesson, checks, [n for n in FINDERS if not on_listing[n]], at)
        rows = FIXTURE["code rows"]
        listbox = at[rows["in"]]
        got = [relative(lesson.rect(o), form) for o in state.options]
        want = [(listbox[0], listbox[1] + i * rows["height"], listbox[2], rows["height"]) for i in range(rows["count"])]
        checks.equal(len(got), rows["count"], "ten code rows")
        for i, (g, w) in enumerate(zip(got, want)):
            checks.that(all(abs(a - b) <= 0.5 for a, b in zip(g, w)), f"code row {i + 1} at {fmt(g)} (expected {fmt(w)})")

    with checks.case("the controls on the listing's page"):
        lesson.click(lesson.state().tree.find("tab", LISTING_TAB))
        lesson.wait(lambda s: s.tree.find("tabpanel", LISTING_TAB), "the listing's page")
        measure(lesson, checks, [n for n in FINDERS if on_listing[n]], at)


if __name__ == "__main__":
    sys.exit(browser.run([layout]))
