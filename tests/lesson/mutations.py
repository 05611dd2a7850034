#!/usr/bin/env python3
"""Deliberate faults in the lesson, one at a time: which suites catch each.

    tests/lesson/mutations.py [--jobs N] [--keep DIR] [--only TEXT] SUITE...

Copies the committed tree to a scratch folder (the working tree is never
touched), builds the Qt program and the named suites there once, then for
each fault below: writes it into the copy's src/Unit1.cpp, rebuilds, runs
every suite offscreen and notes whether it failed. A suite that passes with a
fault in place has missed it. Prints a table; exits 1 when the unchanged
program fails a suite or when a fault is missed by all of them.

Left out of ctest and tools/test.sh: it takes a build per fault.
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

# name, what is written, what replaces it. Each original occurs exactly once.
FAULTS = [
    ("then row: the else's writeln lit", "    case 10: // then writeln('Двузначное число')\n        HighlightLine(7);",
     "    case 10: // then writeln('Двузначное число')\n        HighlightLine(9);"),
    ("lower bound: x > 10", "x_x >= 10 &&", "x_x > 10 &&"),
    ("upper bound: x <= 100", "&& x_x < 100;", "&& x_x <= 100;"),
    ("sentinel -32001 lost: a refused entry read as 0", "StrToIntDef(value, NoValue)", "StrToIntDef(value, 0)"),
    ("Stop leaves x in the cell", '    ShowValue(z_x, u"?!", false);\n    MarkIdle(z_x);\n', "    MarkIdle(z_x);\n"),
    ("Stop leaves the branch colours",
     "    for (int32_t row = 1; row <= int32_t(ACodeString.size()); ++row)\n        SetRowTextColor(row, clBlack);\n", ""),
    ("Stop leaves the row lit", "    NextStep = 0;\n    HighlightLine(0);\n    ShowButtons(true, false, false, true, false);",
     "    NextStep = 0;\n    ShowButtons(true, false, false, true, false);"),
    ("Pause leaves the timer running", "        if (Timer1->enabled())\n            Timer1->setEnabled(false);\n", ""),
    ("Pause back to Auto leaves Next enabled", "        bbNext->setEnabled(false);\n        Auto = true;", "        Auto = true;"),
    ("echo of the typed entry missing", "        AppendToLastLine(mOut, typed);\n", ""),
    ("wrong Russian text in the else branch", 'mOut->add(u"Не двузначное число");', 'mOut->add(u"Не двухзначное число");'),
    ("wrong Russian text at the end", 'mOut->add(u"Программа закончена...");', 'mOut->add(u"Программа окончена...");'),
    ("cell not lit on read", "        HighlightLine(6);\n        MarkRead(z_x);\n", "        HighlightLine(6);\n"),
    ("cell not lit on write", "        MarkWritten(cell);\n", ""),
    ("Start leaves Auto enabled", "    ShowButtons(false, true, true, false, true);\n    HighlightLine(0);",
     "    ShowButtons(false, true, true, true, true);\n    HighlightLine(0);"),
    ("Auto leaves Next enabled", "    ShowButtons(false, false, true, false, true);\n    Auto = true;",
     "    ShowButtons(false, true, true, false, true);\n    Auto = true;"),
    ("Auto pace 500 ms", "Timer1->setInterval(1000);", "Timer1->setInterval(500);"),
    ("Auto not re-armed after a step", "    if (Auto)\n        Timer1->setEnabled(true);\n", ""),
    ("listing: the blank after else lost", 'u"  else ",', 'u"  else",'),
]


def run(command, cwd, **kwargs):
    return subprocess.run(command, cwd=cwd, **kwargs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--keep", help="scratch folder to use and keep (made when missing)")
    parser.add_argument("--only", help="only the faults whose name holds this")
    parser.add_argument("suites", nargs="+", help="ctest names of Qt-build suites, e.g. tst_lesson tst_engine")
    args = parser.parse_args()

    root = pathlib.Path(__file__).resolve().parents[2]
    scratch = pathlib.Path(args.keep) if args.keep else pathlib.Path(tempfile.mkdtemp(prefix="if-lesson-faults-"))
    source = scratch / "src-copy"
    build = scratch / "build"
    if not source.exists():
        files = run(["git", "ls-files", "-z"], root, capture_output=True, check=True).stdout.split(b"\0")
        for name in filter(None, files):
            path = pathlib.Path(os.fsdecode(name))
            if (root / path).is_file():
                (source / path).parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(root / path, source / path)
    run(["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DBUILD_TESTING=ON"], root,
        check=True, stdout=subprocess.DEVNULL)

    unit = source / "src" / "Unit1.cpp"
    pristine = unit.read_text(encoding="utf-8")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", DBUS_SESSION_BUS_ADDRESS="")

    def verdicts():
        built = run(["cmake", "--build", build, "--parallel", str(args.jobs), "--target", *args.suites], root,
                    stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
        if built.returncode != 0:
            return {suite: "no build" for suite in args.suites}
        result = {}
        for suite in args.suites:
            ran = run(["ctest", "-R", f"^{suite}$", "--timeout", "300"], build, env=env,
                      stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
            result[suite] = "caught" if ran.returncode != 0 else "missed"
        return result

    width = max(len(name) for name, _, _ in FAULTS) + 2
    print("fault".ljust(width) + "".join(s.ljust(16) for s in args.suites), flush=True)
    clean = verdicts()
    print("(none: the program as it is)".ljust(width) +
          "".join(("passes" if clean[s] == "missed" else "FAILS").ljust(16) for s in args.suites), flush=True)
    status = 0 if all(v == "missed" for v in clean.values()) else 1
    try:
        for name, original, fault in FAULTS:
            if args.only and args.only not in name:
                continue
            if pristine.count(original) != 1:
                print(f"{name.ljust(width)}not applied: the text to change is not in Unit1.cpp once", flush=True)
                status = 1
                continue
            unit.write_text(pristine.replace(original, fault), encoding="utf-8")
            result = verdicts()
            print(name.ljust(width) + "".join(result[s].ljust(16) for s in args.suites), flush=True)
            if all(v != "caught" for v in result.values()):
                status = 1
    finally:
        unit.write_text(pristine, encoding="utf-8")
    if not args.keep:
        shutil.rmtree(scratch, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
