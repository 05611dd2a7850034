"""The high-contrast look, measured from the screen's pixels, in each way a
learner gets it: the browser's forced colours (a contrast theme, dark and
light), the browser asking for more contrast, and ?contrast=high. Runs by
hand with 42 and 100, at rest, at the prompt, with x written, at the
condition and after it:
- the band of the statement performed at least 3:1 against the other rows;
- every text at least 4.5:1 against what it stands on: the rows, their
  numbers, the headings, the task and version lines, the tabs, the
  buttons' captions, the screen, the cell, the prompt;
- the condition's row and the branches' rows underlined or struck through as
  the outcome says (a line of text-coloured pixels all the way across, at
  underline height or through the middle), the other rows neither;
- the cell idle, written and read told apart by neither, fill and ring, the
  fill and the ring at least 3:1 against the window;
- an enabled button with its picture, a disabled one without; the focus
  on a button a ring of at least 3:1.
Then the look followed at run time: a contrast theme, or the request for
more contrast, switched on in the middle of a run and off again, after which
the window is the same, pixel for pixel, as before.
Prints the lowest ratio of each element in each look at the end.
    contrast.py path/to/if-lesson.html"""

import collections
import sys
import time

import browser
from browser import AT_REST, BY_HAND, contrast

LOOKS = [
    # (name, address query, media features the browser reports)
    ("forced colours, dark", "", (("forced-colors", "active"), ("prefers-color-scheme", "dark"))),
    ("forced colours, light", "", (("forced-colors", "active"), ("prefers-color-scheme", "light"))),
    ("prefers-contrast: more", "", (("prefers-contrast", "more"),)),
    ("?contrast=high", "contrast=high", ()),
]

TEXT, NON_TEXT = 4.5, 3.0

# The lowest ratio seen, by look and element, for the table at the end.
FIGURES = collections.defaultdict(dict)


def note(look, what, ratio):
    FIGURES[what][look] = min(ratio, FIGURES[what].get(look, ratio))


# ------------------------------------------------------------ measuring

def readable(lesson, checks, look, when, what, box, inset=0, figure=None):
    """A text at least 4.5:1 against the ground it stands on."""
    picture = lesson.shot_box(box, inset)
    ground = picture.ground()
    ink = picture.ink(ground)
    ratio = contrast(ink, ground) if ink else 1.0
    note(look, figure or what, ratio)
    return checks.that(ratio >= TEXT, f"{when}: {what} {ratio:.2f}:1 ({ink} on {ground})")


def line_kind(picture, ink, ground):
    """'under', 'through' or None: where a line across the row's text is."""
    ys = picture.lines(ink, ground)
    if not ys:
        return None
    at = (sum(ys) / len(ys) + 0.5) / picture.height
    return "under" if at > 0.75 else "through" if 0.3 < at < 0.7 else f"at {at:.2f} of the row"


def expected_lines(number, decided):
    """Row -> the line the outcome puts on it, once the condition is decided."""
    if not decided:
        return {}
    holds = browser.two_digit(number)
    runs, skipped = ("under", "through") if holds else ("through", "under")
    return {6: runs, 7: runs, 8: skipped, 9: skipped}


def rows(lesson, checks, look, when, parts, selected, lines, shown=10):
    """The band, every row's text and its line, every number; of the first
    `shown` rows, where the prompt covers the others."""
    grounds = []
    for i, box in enumerate(parts["rows"][:shown]):
        picture = lesson.shot_box(box)
        ground = picture.ground()
        ink = picture.ink(ground)
        grounds.append(ground)
        ratio = contrast(ink, ground) if ink else 1.0
        note(look, "selected row's text" if i + 1 == selected else "row text", ratio)
        checks.that(ratio >= TEXT, f"{when}: row {i + 1}'s text {ratio:.2f}:1 ({ink} on {ground})")
        if ink:
            want = lines.get(i + 1)
            said = {"under": "underlined", "through": "struck through", None: "with no line"}[want]
            checks.equal(line_kind(picture, ink, ground), want, f"{when}: row {i + 1} {said}")
    others = collections.Counter(g for i, g in enumerate(grounds) if i + 1 != selected)
    checks.equal(len(others), 1, f"{when}: the rows not performed have one ground ({dict(others)})")
    if selected:
        band = contrast(grounds[selected - 1], others.most_common(1)[0][0])
        note(look, "band vs other rows", band)
        checks.that(band >= NON_TEXT, f"{when}: row {selected}'s band {band:.2f}:1 against the other rows")
    for i, box in enumerate(parts["numbers"][:shown]):
        readable(lesson, checks, look, when, f"number {i + 1}", box, figure="numbers")


def cell(lesson, checks, look, when, box, want):
    """The cell's state from its pixels: its fill, the band inside its
    edge, and the window beside it."""
    x, y, w, h = box
    picture = lesson.shot(x - 12, y, w + 12, h)
    third = int(h // 3)
    window = picture.mode(0, third, 6, third)
    band = picture.mode(12 + 4, third, 4, third)
    fill = picture.mode(12 + 12, third, 6, third)
    filled = contrast(fill, window) >= NON_TEXT
    ringed = not filled and contrast(band, window) >= NON_TEXT and contrast(fill, window) < 1.5
    plain = contrast(fill, window) < 1.5 and contrast(band, fill) < 1.5
    seen = "fill" if filled and contrast(band, fill) < 1.5 else "ring" if ringed else "none" if plain else "?"
    checks.equal(seen, want, f"{when}: the cell (fill {fill}, band {band}, window {window})")
    if want == "fill":
        note(look, "cell fill vs window", contrast(fill, window))
    if want == "ring":
        note(look, "cell ring vs window", contrast(band, window))


def buttons(lesson, checks, look, when, parts, enabled):
    for b in parts["buttons"]:
        on = b["name"] in enabled
        checks.equal(not b["disabled"], on, f"{when}: {b['name']} {'enabled' if on else 'disabled'}")
        readable(lesson, checks, look, when, f"{b['name']}'s caption", b["caption"],
                 figure="enabled caption" if on else "disabled caption")
        picture = lesson.shot_box(b["glyph"])
        face = picture.ground()
        drawn = sum(n for c, n in picture.colours().items() if contrast(c, face) >= 1.5)
        checks.that((drawn >= 20) == on, f"{when}: {b['name']} {'shows' if on else 'shows no'} picture ({drawn} px)")


def focus_ring(lesson, checks, look, parts):
    """Start by the keyboard: a ring of at least 3:1 against its face, where
    the button without the focus has none."""
    start = next(b for b in parts["buttons"] if b["name"] == "Start")
    plain = lesson.shot_box(start["box"])
    lesson.keys(browser.Keys.TAB, browser.Keys.TAB)
    lesson.wait(lambda s: s.focus is not None and s.focus.name == "Start", "the focus on Start")
    ringed = lesson.shot_box(start["box"])
    face = plain.ground()
    changed = [ringed.rgb[i:i + 3] for i in range(0, len(plain.rgb), 3) if plain.rgb[i:i + 3] != ringed.rgb[i:i + 3]]
    strong = [c for c in changed if contrast(tuple(c), face) >= NON_TEXT]
    ratio = max((contrast(tuple(c), face) for c in changed), default=1.0)
    note(look, "focus ring vs face", ratio)
    checks.that(len(strong) >= 100, f"Start with the focus: a ring of {len(strong)} px at {ratio:.2f}:1 against {face}")


def still_parts(lesson, checks, look, when, parts):
    """What stands still during a run: the labels and the tabs."""
    for what, box in parts["labels"].items():
        name = {"task": "the task line", "version": "the version line", "memory": "'Память:'",
                "screen": "'Экран:'", "x": "'X:'"}[what]
        figure = "task / version line" if what in ("task", "version") else "headings"
        readable(lesson, checks, look, when, name, box, figure=figure)
    for caption, box in parts["tabs"]:
        readable(lesson, checks, look, when, f"the tab {caption!r}", box, inset=2, figure="tabs")


def screen(lesson, checks, look, when, parts):
    x, y, w, h = parts["screen"]
    # Inside the edge, left of the scroll bar.
    readable(lesson, checks, look, when, "the screen's text", (x + 4, y + 4, w - 28, h - 8), figure="screen")


def prompt(lesson, checks, look, when, parts):
    dialog = parts["prompt"]
    readable(lesson, checks, look, when, "the prompt's title", dialog["title"], figure="prompt")
    readable(lesson, checks, look, when, "the prompt's label", dialog["label"], figure="prompt")
    readable(lesson, checks, look, when, "the text typed", dialog["edit"], inset=2, figure="prompt")
    readable(lesson, checks, look, when, "the close box", dialog["close"], inset=2, figure="prompt")
    for caption, box in dialog["buttons"]:
        readable(lesson, checks, look, when, f"the prompt's {caption}", box, inset=3, figure="prompt")


# ------------------------------------------------------------- the runs

def hand_run(look, query, features, number):
    def case(lesson, checks):
        with checks.case(f"{look}: a run by hand with {number}"):
            lesson.emulate(features)
            lesson.open(query)
            lesson.mouse_away()
            parts = lesson.parts()
            when = "at rest"
            rows(lesson, checks, look, when, parts, None, {})
            cell(lesson, checks, look, when, parts["cell"], "none")
            still_parts(lesson, checks, look, when, parts)
            focus_ring(lesson, checks, look, parts)

            lesson.press("Start")
            lesson.wait(lambda s: s.row == 4, "row 4")
            lesson.press("Next")
            lesson.wait_prompt()
            lesson.type(str(number))
            lesson.mouse_away()
            parts = lesson.parts()
            when = "at the prompt"
            prompt(lesson, checks, look, when, parts)
            rows(lesson, checks, look, when, parts, 5, {}, shown=5)
            cell(lesson, checks, look, when, parts["cell"], "none")

            lesson.keys(browser.Keys.ENTER)
            lesson.wait_answer_taken()
            when = f"with {number} written"
            cell(lesson, checks, look, when, parts["cell"], "fill")
            readable(lesson, checks, look, when, "the cell's number", parts["cellCaption"], figure="cell's number")

            branch = 7 if browser.two_digit(number) else 9
            for row, when in ((6, "at the condition"), (branch, "after it")):
                lesson.press("Next")
                lesson.wait(lambda s: s.row == row and s.dialog is None, f"row {row}")
                lesson.mouse_away()
                parts = lesson.parts()
                rows(lesson, checks, look, when, parts, row, expected_lines(number, True))
                cell(lesson, checks, look, when, parts["cell"], "ring")
                readable(lesson, checks, look, when, "the cell's number", parts["cellCaption"], figure="cell's number")
                buttons(lesson, checks, look, when, parts, BY_HAND)
                screen(lesson, checks, look, when, parts)

            lesson.press("Next")
            lesson.wait(lambda s: s.row is None and s.enabled == AT_REST, "the end")
            lesson.mouse_away()
            parts = lesson.parts()
            when = "at the end"
            rows(lesson, checks, look, when, parts, None, {})
            cell(lesson, checks, look, when, parts["cell"], "none")
            buttons(lesson, checks, look, when, parts, AT_REST)
    return case


def poll(what, condition, timeout=10):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise browser.Failure(f"no {what} within {timeout} s")
        time.sleep(0.05)


def switched(look, features):
    def case(lesson, checks):
        with checks.case(f"{look} switched on at the condition and off again"):
            lesson.emulate()
            lesson.open()
            lesson.press("Start")
            lesson.wait(lambda s: s.row == 4, "row 4")
            lesson.press("Next")
            lesson.answer("42")
            lesson.wait_answer_taken()
            lesson.press("Next")
            lesson.wait(lambda s: s.row == 6, "row 6")
            lesson.mouse_away()
            window = lesson.form_rect()
            before = lesson.shot(*window)
            checks.equal(lesson.rows_look()[5][0], "yellow", "the standard look: row 6 yellow")

            lesson.emulate(features)
            poll("repaint in the new look", lambda: lesson.rows_look()[5][0] != "yellow")
            parts = lesson.parts()
            when = "switched on"
            rows(lesson, checks, look, when, parts, 6, expected_lines(42, True))
            cell(lesson, checks, look, when, parts["cell"], "ring")
            buttons(lesson, checks, look, when, parts, BY_HAND)

            lesson.emulate()
            poll("repaint in the standard look", lambda: lesson.rows_look()[5][0] == "yellow")
            after = lesson.shot(*window)
            differ = sum(1 for i in range(0, len(before.rgb), 3) if before.rgb[i:i + 3] != after.rgb[i:i + 3])
            checks.equal(differ, 0, "switched off: the window as it was, pixel for pixel (pixels that differ)")
            lesson.press("Next")
            state = lesson.wait(lambda s: s.row == 7, "row 7")
            checks.equal(state.screen, f"{browser.PROMPT_LABEL}42\n{browser.TWO_DIGIT}", "the run goes on")
    return case


def table(lesson, checks):
    print("lowest ratio seen, by element and look:")
    names = [name for name, _, _ in LOOKS]
    print("| element | " + " | ".join(names) + " |")
    print("|---|" + "---|" * len(names))
    for what, by_look in FIGURES.items():
        print(f"| {what} | " + " | ".join(f"{by_look[n]:.1f}" if n in by_look else "" for n in names) + " |")


if __name__ == "__main__":
    cases = [hand_run(*look, number) for look in LOOKS for number in (42, 100)]
    cases += [switched(name, features) for name, _, features in LOOKS if features]
    sys.exit(browser.run(cases + [table]))
