"""What a screen reader gets from the page, read from the browser's own
accessibility tree: the window, its tabs (tablist, tab, tabpanel), the
buttons with their names and disabled states, the code view as a list box
of ten items whose selected one is the statement performed, the memory cell
as a group named "X:" with its value, the screen as multi-line read-only
text named "Экран:", the prompt as a modal dialog with its text box named
by the prompt; what the colours say, in words (the cell's and the rows'
descriptions); and what each step announces in the live regions, which take
turns so that the same words twice are said twice. The buttons are a named
toolbar, so that a screen reader leaves the arrow keys to them; the code
list is named; the task line and the version line are text a screen reader
reads; nothing is a region without a name, which a screen reader would say
alone (the prompt's form); the page says it is Russian and not to be
translated; the statement that asks for x is in a live region, outside the
prompt, long enough before the prompt opens for a screen reader to say it
first.
    accessibility.py path/to/if-lesson.html"""

import sys

import browser
from browser import (AT_REST, BY_HAND, CAPTION, JUST_READ, JUST_WRITTEN, LISTING, NOT_ACCESSED, PROMPT_TITLE,
                     THE_END, squeezed)

HOLDS, FAILS = "условие истинно", "условие ложно"
TOOLBAR = "Выполнение программы"
CODE_LIST = "Текст программы"


def unnamed_regions(tree):
    """Regions and forms without a name: a screen reader says their role
    alone as the focus enters them."""
    return [n for n in tree.walk() if n.role in ("form", "region") and not n.name]
RUNS, SKIPPED = "эта ветвь выполняется", "эта ветвь пропускается"


def at_rest(lesson, checks):
    with checks.case("the window at rest"):
        state = lesson.open()
        tree = state.tree
        checks.equal(tree.name, CAPTION, "the page is named by the window's caption")
        checks.equal(state.main.name if state.main else None, CAPTION, "the window is a main region named so")
        tablist = tree.find("tablist")
        checks.must(tablist is not None, "the tabs are a tab list")
        tabs = [(t.name, t.selected) for t in tablist.all("tab")]
        checks.equal(tabs, [("Демонстрация", True), ("Скопировать текст программы", False)],
                     "two tabs, the first selected")
        checks.equal([p.name for p in tree.all("tabpanel")], ["Демонстрация"], "one tab panel shown, named by its tab")
        checks.equal([(b.name, b.disabled) for b in tree.all("button")],
                     [("Start", False), ("Next", True), ("Stop", True), ("Auto", False), ("Pause", True)],
                     "the five buttons by name; Next, Stop and Pause disabled")
        listbox = tree.find("listbox")
        checks.must(listbox is not None, "the code view is a list box")
        options = listbox.all("option")
        checks.equal([squeezed(o.name) for o in options], [squeezed(line) for line in LISTING],
                     "ten items, one for each line of the program")
        checks.equal([o.selected for o in options], [False] * 10, "no item selected")
        checks.equal(listbox.name, CODE_LIST, "the list box is named")
        toolbar = tree.find("toolbar")
        checks.must(toolbar is not None, "the buttons are in a toolbar")
        checks.equal(toolbar.name, TOOLBAR, "the toolbar is named")
        checks.equal([b.name for b in toolbar.all("button")], list(browser.BUTTONS), "the toolbar holds the five buttons")
        texts = [n.name for n in tree.walk() if n.role == "StaticText"]
        for start, what in (("Задание:", "the task line"), ("if-lesson ", "the version line")):
            checks.equal(len([t for t in texts if t.startswith(start)]), 1, f"{what} is text in the tree")
        checks.equal([h.name for h in tree.all("heading")], [CAPTION], "one heading, the window's caption")
        checks.equal(unnamed_regions(tree), [], "no region or form without a name")
        language = lesson.driver.execute_script(
            "var meta = document.querySelector('meta[name=google]');"
            "return [document.documentElement.lang, document.documentElement.getAttribute('translate'),"
            " meta && meta.content]")
        checks.equal(language, ["ru", "no", "notranslate"], "the page is Russian, not to be translated")
        numbers = [n for n in tree.walk() if n.role == "StaticText" and n.name.strip().isdigit()]
        checks.equal(numbers, [], "the line numbers are only drawn")
        memory = tree.find("group", "Память:")
        cell = memory.find("group", "X:") if memory else None
        checks.must(cell is not None, "the memory is a group 'Память:' holding the cell, a group 'X:'")
        checks.equal((cell.text(), cell.description), ("?!", NOT_ACCESSED), "the cell's value and description")
        screen = state.screen_node
        checks.must(screen is not None, "the screen is a text box named 'Экран:'")
        checks.that(screen.props.get("multiline") and screen.props.get("readonly"), "the screen is multi-line, read-only")
        checks.equal(screen.value, "", "the screen is empty")
        checks.equal(state.live, "", "nothing announced")
        checks.equal(len(state.live_regions), 2, "two live regions")
        checks.equal(tree.all("dialog"), [], "no dialog")

        lesson.click(tablist.find("tab", "Скопировать текст программы"))
        state = lesson.wait(lambda s: s.tree.find("tabpanel", "Скопировать текст программы"), "the listing's page")
        checks.equal([(t.name, t.selected) for t in state.tree.all("tab")],
                     [("Демонстрация", False), ("Скопировать текст программы", True)], "the second tab selected")
        panels = state.tree.all("tabpanel")
        checks.equal([p.name for p in panels], ["Скопировать текст программы"], "its panel alone is shown")
        box = panels[0].find("textbox") if panels else None
        checks.that(box is not None and box.props.get("multiline") and box.props.get("readonly")
                    and box.value == "\n".join(LISTING), "it holds the listing as multi-line read-only text")


def descriptions(number, at):
    """The rows' descriptions at the if statement and after: row -> words."""
    if at == "end":
        return {}
    if browser.two_digit(number):
        return {6: HOLDS, 7: RUNS, 8: SKIPPED, 9: SKIPPED}
    return {6: FAILS, 7: SKIPPED, 8: RUNS, 9: RUNS}


def steps(number):
    two = browser.two_digit(number)
    branch = 7 if two else 9
    line = browser.TWO_DIGIT if two else browser.NOT_TWO_DIGIT
    return [
        # (button, row, cell, its description, announced, enabled, rows' descriptions)
        ("Next", 6, str(number), JUST_READ, f"{LISTING[5]}. {HOLDS if two else FAILS}", BY_HAND,
         descriptions(number, "if")),
        ("Next", branch, str(number), JUST_READ, f"{LISTING[branch - 1]}. {line}", BY_HAND, descriptions(number, "if")),
        ("Next", None, "?!", NOT_ACCESSED, THE_END, AT_REST, {}),
    ]


def watch_words(lesson):
    """From now on the page notes, in order, each text a live region takes
    (and whether the region stands in a dialog then) and each dialog that
    opens."""
    lesson.driver.execute_script("""
        var said = window.lessonSaid = [];
        var note = function(what) { said.push(what); };
        new MutationObserver(function(changes) {
            changes.forEach(function(c) {
                if (c.type === 'attributes') {
                    if (c.target.open) note({open: true});
                    return;
                }
                var node = c.target.nodeType === 1 ? c.target : c.target.parentNode;
                var region = node && node.closest('[aria-live]');
                if (region && region.textContent)
                    note({text: region.textContent, inDialog: !!region.closest('dialog')});
            });
        }).observe(document.body, {subtree: true, childList: true, characterData: true, attributes: true,
                                   attributeFilter: ['open']});
    """)


def said_with_prompt(lesson, checks, prompt, state, words):
    """The statement that opens the prompt is said with it: it is the
    dialog's description, which a screen reader says after the dialog's
    name and before its text box, and no live region says it as well, from
    the page behind, which the dialog makes inert, or from the dialog."""
    said = lesson.driver.execute_script("return window.lessonSaid")
    checks.must(any(e.get("open") for e in said), f"the prompt opened ({said})")
    checks.equal(squeezed(prompt.description), words, "the prompt's description is its statement")
    checks.equal([e for e in said if squeezed(e.get("text", "")) == words], [],
                 f"{words!r} in no live region as well")
    checks.equal(state.live, "", "no live region speaks while the prompt is open")


def speaking_region(state):
    spoken = [i for i, r in enumerate(state.live_regions) if r.text()]
    return spoken[0] if len(spoken) == 1 else None


def expect(lesson, checks, when, row, cell, described, said, enabled, rows, regions):
    state = lesson.wait(lambda s: s.row == row and s.enabled == enabled and s.cell == cell, f"row {row}")
    checks.equal([o.selected for o in state.options], [i + 1 == row for i in range(10)],
                 f"{when}: the selected item follows the highlight")
    checks.equal((state.cell, state.cell_description), (cell, described), f"{when}: the cell 'X:'")
    checks.equal({i + 1: o.description for i, o in enumerate(state.options) if o.description}, rows,
                 f"{when}: the rows' descriptions")
    checks.equal(squeezed(state.live) if isinstance(state.live, str) else state.live, squeezed(said),
                 f"{when}: announced")
    regions.append(speaking_region(state))
    if len(regions) > 1:
        checks.that(regions[-1] is not None and regions[-1] != regions[-2],
                    f"{when}: said in the other live region (regions {regions})")
    return state


def run(number):
    def case(lesson, checks):
        with checks.case(f"a run with {number} as a screen reader follows it"):
            lesson.open()
            regions = []
            lesson.press("Start")
            expect(lesson, checks, "Start", 4, "?!", NOT_ACCESSED, f"{LISTING[3]}. {browser.PROMPT_LABEL}", BY_HAND, {}, regions)

            watch_words(lesson)
            lesson.press("Next")
            state = lesson.wait_prompt()
            prompt = state.dialog
            said_with_prompt(lesson, checks, prompt, state, squeezed(LISTING[4]))
            checks.equal(prompt.all("form"), [], "the prompt holds no form a screen reader names")
            checks.equal(unnamed_regions(state.tree), [], "at the prompt: no region or form without a name")
            checks.equal((prompt.name, prompt.props.get("modal")), (PROMPT_TITLE, True),
                         f"Next: a modal dialog named '{PROMPT_TITLE}'")
            checks.equal(state.main, None, "the window behind it is out of reach")
            box = prompt.find("textbox")
            checks.equal((box.name, box.value, box.focused), (squeezed(browser.PROMPT_LABEL), "", True),
                         "its text box, named by the prompt, empty, with the focus")
            checks.equal([b.name for b in prompt.all("button")], ["Close", "OK", "Cancel"],
                         "its buttons: the close box, OK and Cancel")

            lesson.answer(str(number))
            # The announcement before the prompt is not read here, so the
            # turns are counted afresh.
            regions = []
            expect(lesson, checks, f"{number} and Enter", 5, str(number), JUST_WRITTEN, f"X: {number}", BY_HAND, {},
                   regions)
            for button, row, cell, described, said, enabled, rows in steps(number):
                lesson.press(button)
                state = expect(lesson, checks, f"{button} to row {row}" if row else f"{button} at the end", row, cell,
                               described, said, enabled, rows, regions)
                if row == 6 and number == 42:
                    print("the tree at the if statement:")
                    print("\n".join(state.main.outline(limit=7)))
    return case


if __name__ == "__main__":
    sys.exit(browser.run([at_rest, run(42), run(100)]))
