"""A learner's keys on the lesson's page in Chromium, for
tools/screen-reader-transcript-web.sh. Each key goes to the X server with
xdotool; the next one waits until the page has answered it, read through
the accessibility bus, and Orca has had its say: its log has stopped
growing. So a slow machine makes the run slower, not different.
    page-learner.py ORCA_LOG PARTS_FILE
Notes the start of each part in PARTS_FILE with the time of day as Orca's
log writes it; exits 1 with one line on standard error when the page does
not answer or Orca does not fall silent."""

import datetime
import os
import subprocess
import sys
import time

import pyatspi

CAPTION = "Условный оператор. Двузначное ли число?"
PROMPT = "Ввод целого числа"
QUIET = 1.0     # seconds without a line in Orca's log: it has said all it will
PATIENCE = 30   # seconds for the page to answer a key, or for Orca to fall silent


class Stuck(Exception):
    pass


def page():
    """The lesson's document in the browser, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        found = pyatspi.findDescendant(
            app, lambda a: a is not None and a.getRoleName() == "document web" and a.name == CAPTION)
        if found is not None:
            return found
    return None


def nodes(root):
    yield root
    for child in root:
        if child is not None:
            yield from nodes(child)


def node(a):
    states = a.getState()
    text = a.queryText().getText(0, -1) if a.getRoleName() == "entry" else None
    return (a.getRoleName(), a.name, text, states.contains(pyatspi.STATE_FOCUSED),
            states.contains(pyatspi.STATE_SENSITIVE), states.contains(pyatspi.STATE_SELECTED))


def snapshot():
    """The page's nodes as (role, name, text, focused, enabled, selected), or
    None when there is no page or it changed while read."""
    try:
        doc = page()
        return None if doc is None else [node(a) for a in nodes(doc)]
    except Exception:  # a node gone while read
        return None


def focus(nodes_now):
    return next(((role, name) for role, name, _, focused, _, _ in nodes_now or () if focused), None)


def prompt_open(nodes_now):
    return any(role == "dialog" and name == PROMPT for role, name, *_ in nodes_now or ())


def button_enabled(label):
    return lambda nodes_now: any(role == "push button" and name == label and enabled
                                 for role, name, _, _, enabled, _ in nodes_now or ())


def wait(what, description):
    end = time.monotonic() + PATIENCE
    while time.monotonic() < end:
        now = snapshot()
        if now is not None and what(now):
            return now
        time.sleep(0.1)
    raise Stuck(f"{description} within {PATIENCE} s (the focus on {focus(snapshot())})")


def silent(heard=-1):
    """Waits until Orca's log has grown past heard (Orca logs every key it
    hears) and then not grown for QUIET seconds."""
    end = time.monotonic() + PATIENCE
    size, since = heard, time.monotonic()
    while time.monotonic() < end:
        now = os.path.getsize(log)
        if now != size:
            size, since = now, time.monotonic()
        elif now > heard and time.monotonic() - since >= QUIET:
            return
        time.sleep(0.1)
    if size <= heard:
        raise Stuck(f"Orca logged nothing within {PATIENCE} s of the key")
    raise Stuck(f"Orca did not fall silent within {PATIENCE} s")


def press(name, answered=True, xdotool=("key",)):
    """A key, or with xdotool=("type", ...) typed text; then the page's answer,
    unless it may have none, and Orca's words."""
    before, heard = snapshot(), os.path.getsize(log)
    subprocess.run(["xdotool", *xdotool, name], check=True)
    if answered:
        wait(lambda now: now != before, f"the page did not answer {name}")
    silent(heard)


def tab_to(label, most=10):
    """Tab until the button has the focus, as one listening would."""
    for _ in range(most):
        press("Tab")
        if focus(snapshot()) == ("push button", label):
            return
    raise Stuck(f"{most} Tabs did not reach the button {label}")


def mark(part):
    stamp = datetime.datetime.now().strftime("%H:%M:%S.%f")
    with open(parts, "a", encoding="utf-8") as out:
        out.write(f"{stamp} {part}\n")


def answer_prompt():
    wait(prompt_open, "no prompt")
    silent()
    press("42", xdotool=("type", "--delay", "150"))
    press("Return")


def learner():
    wait(lambda now: focus(now) is not None, "no page with the focus in it")
    silent()

    mark("a run by hand")
    tab_to("Start")
    press("space")
    tab_to("Next")
    press("space")
    answer_prompt()
    press("space")              # the if
    press("space")              # the verdict
    press("space")              # the end
    wait(button_enabled("Start"), "the run did not end")

    mark("an automatic run")
    tab_to("Auto")
    press("space")
    answer_prompt()
    wait(button_enabled("Start"), "the automatic run did not end")
    silent()

    mark("Right arrow with Start focused")
    tab_to("Start")
    mark("the last key")
    press("Right", answered=False)
    role, name = focus(snapshot()) or ("nothing", "")
    mark(f"then the focus is on {role} {name}".rstrip())


if __name__ == "__main__":
    log, parts = sys.argv[1:3]
    try:
        learner()
    except Stuck as stuck:
        print(stuck, file=sys.stderr)
        sys.exit(1)
