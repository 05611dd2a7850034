"""What Orca says while the page is worked with the keyboard alone in
Chromium, taken from tools/screen-reader-transcript-web.sh: in the run by
hand and in the automatic run, each statement, the prompt and its text box,
"X: 42", the condition's outcome, what the program prints and its end, in
the order of the run. The statement of the prompt and the prompt may come
in either order, or the statement as the prompt's description, said after
its name. Skipped where Orca or Chromium cannot be installed.
    screen_reader.py path/to/if-lesson.html"""

import pathlib
import re
import shutil
import subprocess
import sys

SKIP = 77
ROOT = pathlib.Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "screen-reader-transcript-web.sh"

# Each step: what its spoken lines must begin with, one pattern a line; the
# lines of one step in any order, the steps in the run's order. A row of the
# code list read aloud begins with its indent, the screen with its name.
RUN = (
    ("the first statement", [r"write\('Введите x: '\);"]),
    ("the prompt and its statement", [r"Ввод целого числа dialog", r"Введите x:\s*entry",
                                      r"(Ввод целого числа dialog\.?\s+)?readln\(x\);"]),
    ("the number read", [r"X: 42"]),
    ("the condition and its outcome", [r"if \(x >= 10\) and \(x < 100\) then.*условие истинно"]),
    ("the branch and what it prints", [r"writeln\('Двузначное число'\).*Двузначное число"]),
    ("the end", [r"Программа закончена\.\.\."]),
)
PARTS = ("a run by hand", "an automatic run")


def installable():
    """Orca and Chromium are here, or setup.sh could install them."""
    for purposes, missing in ((["screen-reader", "x-desktop"], "orca"), (["chromium"], "chromium")):
        if not shutil.which(missing):
            setup = subprocess.run([ROOT / "tools" / "setup.sh", *purposes],
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            print(setup.stdout, end="")
    return all(shutil.which(name) for name in ("orca", "chromium"))


def parts(transcript):
    """The spoken lines under each "## " heading, the quotes taken off."""
    found, lines = {}, None
    for line in transcript.splitlines():
        if line.startswith("## "):
            lines = found.setdefault(line[3:], [])
        elif lines is not None:
            said = re.fullmatch(r"'(.*)' *", line, flags=re.S)
            lines.append(said[1] if said else line)
    return found


def check_part(name, lines):
    """The steps of RUN in order in lines; returns the failures."""
    failures, at = [], 0
    for step, wanted in RUN:
        places = []
        for pattern in wanted:
            place = next((i for i in range(at, len(lines)) if re.match(pattern, lines[i], flags=re.S)), None)
            if place is None:
                failures.append(f"{name}: {step}: no line matching {pattern!r} after line {at} of the part")
            else:
                places.append(place)
        if len(places) == len(wanted):
            print(f"ok: {name}: {step}: " + "; ".join(repr(lines[p]) for p in sorted(places)))
            at = max(places) + 1
    return failures


def main():
    if len(sys.argv) < 2:
        print(f"usage: {sys.argv[0]} path/to/if-lesson.html")
        return 2
    if not installable():
        print("SKIP: Orca or Chromium is not here and could not be installed")
        return SKIP
    run = subprocess.run([TOOL, sys.argv[1]], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    print(run.stdout, end="")
    print(run.stderr, end="", file=sys.stderr)
    if run.returncode != 0:
        print(f"FAIL: the transcript tool ended with {run.returncode}")
        return 1
    found = parts(run.stdout)
    failures = []
    for name in PARTS:
        if name not in found:
            failures.append(f"no part {name!r} in the transcript")
        else:
            failures += check_part(name, found[name])
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
