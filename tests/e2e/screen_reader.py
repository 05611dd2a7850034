#!/usr/bin/env python3
"""What a screen reader gets of the lesson, through the desktop's accessibility
bus: the real program on its own X server, read by a real AT-SPI client.

Run inside a private session bus (screen_reader.sh does that). The bus is told
that a screen reader is running, as a screen reader tells it; the program is
not forced to be accessible in any other way. The test walks the accessible
tree at rest, after Start, after the read, after the if and after Stop, and
listens for the events a screen reader follows while a run goes on. The
buttons are pressed and the prompt answered through the same bus.

    screen_reader.py path/to/if-lesson [--dump DIR]

Exit status: 0 passed, 1 failed, 77 skipped (no bus, no client library).
"""

import json
import os
import subprocess
import sys
import pathlib
import tempfile
import time

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import GLib
    import pyatspi
except (ImportError, ValueError) as error:
    print(f"SKIP: no AT-SPI client library ({error})")
    sys.exit(77)

# The lesson's texts, written out once for the Python tests.
TEXTS = json.loads((pathlib.Path(__file__).resolve().parents[1] / "lesson" / "texts.json").read_text(encoding="utf-8"))
TITLE = TEXTS["title"]
PROMPT_TITLE = TEXTS["prompt_title"]
LISTING = TEXTS["listing"]

failures = []


def check(ok, what):
    print(("  ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)
    return ok


def pump(seconds, until=None):
    """Runs the client's main loop for up to `seconds`, or until `until()`."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until is not None:
            try:
                if until():
                    return True
            except Exception:  # the tree may be changing under us
                pass
        time.sleep(0.02)
    return until is None


# ------------------------------------------------------------- the tree

def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def relations(node):
    found = []
    for relation in node.getRelationSet():
        kind = pyatspi.relationToString(relation.getRelationType()).lower().replace("_", "-").replace(" ", "-")
        for i in range(relation.getNTargets()):
            found.append((kind, relation.getTarget(i)))
    return found


def walk(node, depth=0, out=None):
    """(depth, node) for every node of the subtree, in order."""
    out = [] if out is None else out
    out.append((depth, node))
    for child in children(node):
        if child is not None:
            walk(child, depth + 1, out)
    return out


def describe(node):
    """One line of a tree dump: role, name, text, description, states, relations."""
    role = node.getRoleName()
    parts = [role]
    if node.name:
        parts.append(repr(node.name))
    text = text_of(node)
    if text is not None and text != node.name and role not in ("page tab list",):
        parts.append("text=" + repr(text if len(text) < 60 else text[:57] + "..."))
    if node.description:
        parts.append("description=" + repr(node.description))
    states = node.getState()
    for state, word in ((pyatspi.STATE_SELECTED, "selected"), (pyatspi.STATE_ENABLED, None),
                        (pyatspi.STATE_SHOWING, None)):
        if word and states.contains(state):
            parts.append(word)
    if not states.contains(pyatspi.STATE_ENABLED):
        parts.append("disabled")
    if not states.contains(pyatspi.STATE_SHOWING):
        parts.append("not showing")
    for kind, target in relations(node):
        parts.append(f"{kind} {target.getRoleName()} {target.name!r}")
    return " ".join(parts)


def dump(app, label, directory):
    lines = [f"# {label}"]
    for depth, node in walk(app):
        lines.append("  " * depth + describe(node))
    text = "\n".join(lines) + "\n"
    if directory:
        name = label.split(":")[0].replace(" ", "-")
        with open(os.path.join(directory, f"tree-{name}.txt"), "w", encoding="utf-8") as f:
            f.write(text)
    return text


def find_all(root, role=None, name=None):
    return [node for _, node in walk(root)
            if (role is None or node.getRoleName() == role) and (name is None or node.name == name)]


def find(root, role, name=None):
    found = find_all(root, role, name)
    return found[0] if found else None


def press(root, name):
    button = find(root, "push button", name)
    if not check(button is not None, f"a push button named {name!r}"):
        raise SystemExit(finish())
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = names.index("Press") if "Press" in names else 0
    action.doAction(index)


# -------------------------------------------------------------- the events

events = []     # since the last step
heard = []      # the whole run, for --dump
said = []       # notifications shown since the last step: what a screen reader says at once


def on_event(event):
    try:
        source = event.source
        who = f"{source.getRoleName()} {source.name!r}" if source else "?"
    except Exception:
        who = "?"
    detail = ""
    if event.type.startswith("object:text-changed"):
        detail = repr(event.any_data)
    elif event.type.startswith("object:state-changed"):
        detail = str(event.detail1)
    elif event.type.startswith("object:property-change"):
        try:
            detail = repr(event.any_data if isinstance(event.any_data, str) else source.description
                          if "description" in event.type else source.name)
        except Exception:
            detail = ""
    events.append((event.type, who, detail))
    if event.type == "object:state-changed:showing" and event.detail1 and who.startswith("notification"):
        said.append(source.name)
    heard.append(f"{event.type} {who} {detail}".rstrip())


EVENT_TYPES = [
    "object:state-changed:selected",
    "object:selection-changed",
    "object:text-changed",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:state-changed:sensitive",
    "object:state-changed:showing",
    "window:create",
]


# ------------------------------------------------------------------ start

def start_x():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    deadline = time.monotonic() + 15
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        xvfb.kill()
        print("SKIP: Xvfb did not start")
        sys.exit(77)
    return xvfb, ":" + number.decode().strip()


def set_screen_reader_running():
    """As a screen reader does on start: tell the bus it runs."""
    subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                    "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status",
                    "ScreenReaderEnabled", "<true>"], check=True, stdout=subprocess.DEVNULL, timeout=20)


def find_app(seconds):
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is not None and find(app, "frame", TITLE) is not None:
                found.append(app)
                return True
        return False

    pump(seconds, look)
    return found[0] if found else None


def finish():
    if failures:
        print(f"FAIL: {len(failures)} check(s) failed")
        return 1
    print("PASS: a screen reader reads and follows the lesson")
    return 0


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program = sys.argv[1]
    directory = sys.argv[sys.argv.index("--dump") + 1] if "--dump" in sys.argv else None
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("SKIP: no session bus (run me through screen_reader.sh)")
        return 77

    xvfb, display = start_x()
    log = tempfile.TemporaryFile()
    app_process = None
    try:
        set_screen_reader_running()
        env = dict(os.environ, DISPLAY=display)
        for forced in ("QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_QPA_PLATFORM"):
            env.pop(forced, None)
        app_process = subprocess.Popen([program], env=env, stdout=log, stderr=log)
        return run(app_process, directory)
    finally:
        if app_process is not None:
            app_process.kill()
            app_process.wait()
            log.seek(0)
            output = log.read().decode(errors="replace").strip()
            if output and failures:
                print("--- program output:\n" + output)
        xvfb.kill()
        xvfb.wait()


def cell_of(app):
    return find(app, "text", "X:")


def code_list(app):
    return find(app, "list")


def run(process, directory):
    app = find_app(20)
    if not check(app is not None, "the program is on the accessibility bus with its window"):
        return finish()
    for kind in EVENT_TYPES:
        pyatspi.Registry.registerEventListener(on_event, kind)

    # ------------------------------------------------ at rest
    print(dump(app, "at start", directory))
    frame = find(app, "frame", TITLE)
    check(frame is not None, f"the window is a frame named {TITLE!r}")
    for name in ("Задание: определить является ли число двузначным.", "Память:", "X:", "Экран:"):
        check(find(app, "label", name) is not None, f"a label reads {name!r}")
    credit = [n for n in find_all(app, "label") if n.name.startswith("if-lesson")]
    check(len(credit) == 1, "the credit line is a label")
    heading = find(app, "label", "Память:")
    check(not heading.getState().contains(pyatspi.STATE_ENABLED), "the disabled heading still reads")
    listing = code_list(app)
    if check(listing is not None, "the code view is a list"):
        items = children(listing)
        check([i.getRoleName() for i in items] == ["list item"] * 10, "of ten list items")
        check([i.name for i in items] == LISTING, "named by the rows' text, blanks as shown")
        check(not any(i.getState().contains(pyatspi.STATE_SELECTED) for i in items), "none selected at rest")
    digits = [n for n in find_all(app) if n.name in [str(i) for i in range(1, 11)]]
    check(not digits, "the number column stays out of the tree")
    cells = [n for n in find_all(app, "text", "X:") if text_of(n) == "?!"]
    check(len(cells) == 1, "the memory cell is a read-only field named 'X:' that reads '?!'")
    label_x = find(app, "label", "X:")
    check(label_x is not None, "'X:' is a label")
    if cells and label_x:
        cell = cells[0]
        check(cell.getState().contains(pyatspi.STATE_READ_ONLY), "the cell is read-only")
        check(any(k == "labelled-by" and t.getRoleName() == "label" and t.name == "X:" for k, t in relations(cell)),
              "the cell is labelled by 'X:'")
        check(any(k == "label-for" and text_of(t) == "?!" for k, t in relations(label_x)),
              "'X:' is the label for the cell")
        check(cell.description == "нет обращения", f"at rest the cell says no access ({cell.description!r})")
    screen = find(app, "text", "Экран:")
    check(screen is not None, "the screen is a text box named 'Экран:'")
    screen_label = find(app, "label", "Экран:")
    check(screen_label is not None and any(k == "label-for" and t.getRoleName() == "text"
                                           for k, t in relations(screen_label)),
          "'Экран:' is the label for the screen")
    memory = find(app, "panel", "Память:")
    check(memory is not None, "the memory area is a panel named by its heading 'Память:'")

    def selected_row():
        rows = children(code_list(app))
        marked = [i + 1 for i, r in enumerate(rows) if r.getState().contains(pyatspi.STATE_SELECTED)]
        return marked[0] if len(marked) == 1 else (0 if not marked else marked)

    def says(words, what):
        check(pump(3, lambda: words in said), f"{what}: a notification says {words!r} (said: {said!r})")

    # ------------------------------------------------ Start
    events.clear()
    said.clear()
    press(app, "Start")
    check(pump(5, lambda: selected_row() == 4), "after Start row 4 is the selected item")
    check(pump(3, lambda: any(t == "object:state-changed:selected" and w.endswith(repr(LISTING[3]))
                                and d == "1" for t, w, d in events)),
          "and its selected state was announced")
    says(f"{LISTING[3].strip()}. {TEXTS['prompt'].strip()}", "Start")
    print(dump(app, "after Start", directory))

    # ------------------------------------------------ the read
    events.clear()
    said.clear()
    press(app, "Next")
    dialog_found = []
    pump(10, lambda: dialog_found.append(find(app, "dialog", PROMPT_TITLE)) or dialog_found[-1] is not None)
    dialog = dialog_found[-1] if dialog_found else None
    if not check(dialog is not None, f"Next opens the prompt {PROMPT_TITLE!r} as a dialog"):
        return finish()
    check(selected_row() == 5, "while it asks, row 5 is selected")
    entry = find(dialog, "text")
    check(entry is not None and entry.name == TEXTS["prompt"], "its edit box is named by its prompt")
    entry.queryEditableText().setTextContents("42")
    pump(0.3)
    press(dialog, "OK")
    check(pump(10, lambda: text_of(cell_of(app)) == "42"), "after the read the cell reads '42'")
    cell = [n for n in find_all(app, "text", "X:") if text_of(n) == "42"][0]
    check(cell.description == "только что записано", f"and says it was just written ({cell.description!r})")
    check(any(t.startswith("object:text-changed:insert") and w == "text 'X:'" and "42" in d
              for t, w, d in events), "the cell announced its new text")
    check(any(t == "object:property-change:accessible-description" and w == "text 'X:'" for t, w, d in events),
          "and its new description")
    says("X: 42", "the read")
    print(dump(app, "after the read", directory))

    # ------------------------------------------------ the if
    events.clear()
    said.clear()
    press(app, "Next")
    check(pump(5, lambda: selected_row() == 6), "after Next row 6 (the if) is selected")
    pump(0.5)
    cell = [n for n in find_all(app, "text", "X:") if text_of(n) == "42"][0]
    check(cell.description == "только что прочитано", f"the cell says it was just read ({cell.description!r})")
    rows = children(code_list(app))
    described = [r.description for r in rows]
    check(described[5] == "условие истинно", f"row 6 says the condition holds ({described[5]!r})")
    check(described[6] == "эта ветвь выполняется", f"row 7 says its branch runs ({described[6]!r})")
    check(described[7] == described[8] == "эта ветвь пропускается",
          f"rows 8 and 9 say their branch is skipped ({described[7]!r}, {described[8]!r})")
    check(not any(described[:5]) and not described[9], "the other rows say nothing more")
    check(any(t == "object:property-change:accessible-description" and w.startswith("list item")
              for t, w, d in events), "the rows announced their descriptions")
    says("if (x >= 10) and (x < 100) then. условие истинно", "the if")
    print(dump(app, "after the if", directory))

    # ------------------------------------------------ the verdict and Stop
    press(app, "Next")
    check(pump(5, lambda: selected_row() == 7), "the then-branch row 7 is selected next")
    screen = find(app, "text", "Экран:")
    check(TEXTS["two_digit"] in (text_of(screen) or ""), "the screen reads the verdict")
    events.clear()
    said.clear()
    press(app, "Stop")
    check(pump(5, lambda: selected_row() == 0), "after Stop no row is selected")
    pump(0.5)
    rows = children(code_list(app))
    check(not any(r.description for r in rows), "and the rows' words are gone with their colours")
    cell = [n for n in find_all(app, "text", "X:") if text_of(n) == "?!"]
    check(len(cell) == 1 and cell[0].description == "нет обращения", "the cell reads '?!' and says no access")
    check(any(t == "object:state-changed:selected" and w.endswith(repr(LISTING[6])) and d == "0"
              for t, w, d in events), "the deselected row announced it")
    check("Программа закончена..." in (text_of(screen) or ""), "the screen reads the closing line")
    says("Программа закончена...", "Stop")
    print(dump(app, "after Stop", directory))
    check(process.poll() is None, "the program is still running")
    if directory:
        with open(os.path.join(directory, "events.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(heard) + "\n")
    return finish()


if __name__ == "__main__":
    sys.exit(main())
