"""Works the lesson window over the accessibility bus, as a screen reader
or a switch device does: finds the running program and presses its buttons.

    atspi_press.py APP_NAME step...

A step is "press:CAPTION" (waits until the button is enabled, then calls its
"Press" action) or "dialog:TITLE" (waits until a window of that title is
shown and prints its role and states). Every wait has a deadline of 10 s.
"""
import sys
import time

import pyatspi

DEADLINE = 10.0


def wait_for(what, find):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # the tree changes under us while the window is built
            found = None
        if found is not None:
            return found
        time.sleep(0.1)
    sys.exit("FAIL: %s: not there within %d s" % (what, DEADLINE))


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    return next((a for a in desktop if a is not None and a.name == name), None)


def main():
    name, steps = sys.argv[1], sys.argv[2:]
    app = wait_for("the application %r on the accessibility bus" % name, lambda: application(name))
    for step in steps:
        kind, _, label = step.partition(":")
        if kind == "press":
            def enabled_button():
                button = pyatspi.findDescendant(
                    app, lambda a: a is not None and a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == label)
                return button if button is not None and button.getState().contains(pyatspi.STATE_ENABLED) else None
            button = wait_for("the enabled button %r" % label, enabled_button)
            action = button.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            if "Press" not in names:
                sys.exit("FAIL: the button %r has no Press action (%s)" % (label, names))
            if not action.doAction(names.index("Press")):
                sys.exit("FAIL: pressing %r was refused" % label)
            print("pressed %s" % label)
        elif kind == "dialog":
            def shown_window():
                for window in app:
                    if window is not None and window.name == label and window.getState().contains(pyatspi.STATE_SHOWING):
                        return window
                return None
            window = wait_for("the window %r" % label, shown_window)
            states = sorted(pyatspi.stateToString(s) for s in window.getState().getStates())
            print("window %s: %s %s" % (label, window.getRoleName(), ",".join(states)))
        else:
            sys.exit("FAIL: unknown step %r" % step)


main()
