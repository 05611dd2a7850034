#!/usr/bin/env python3
"""The program's command line, case by case, with no display: exit status,
standard output and the one line on standard error.

    command_line.py path/to/if-lesson VERSION PLATFORM_PLUGIN_FOLDER

Each row runs the real program. Where the window would open, it cannot (no
display, a display that does not answer, a platform plugin that is not
there), so the rows past the options' checks show which cause is named.
A missing plugin is made real for a copy of the program: a qt.conf beside it
points the toolkit at a plugin folder without that plugin.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

program, version = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="if-lesson-cli.")
runtime = os.path.join(work, "runtime")
os.mkdir(runtime, 0o700)

# The toolkit's platform plugins, as the build found them.
SYSTEM_PLATFORMS = sys.argv[3]
if not os.path.isfile(os.path.join(SYSTEM_PLATFORMS, "libqxcb.so")):
    sys.exit("FAIL: no X platform plugin in %s" % SYSTEM_PLATFORMS)


def copy_with_platforms(name, keep):
    """A copy of the program that finds only the platform plugins in `keep`."""
    home = os.path.join(work, name)
    platforms = os.path.join(home, "plugins", "platforms")
    os.makedirs(platforms)
    for plugin in keep:
        os.symlink(os.path.join(SYSTEM_PLATFORMS, "libq%s.so" % plugin), os.path.join(platforms, "libq%s.so" % plugin))
    copy = os.path.join(home, "if-lesson")
    shutil.copy(program, copy)
    with open(os.path.join(home, "qt.conf"), "w") as conf:
        conf.write("[Paths]\nPlugins=%s\n" % os.path.join(home, "plugins"))
    return copy


# Copies of the program, by the plugin they lack.
COPIES = {"no-xcb": copy_with_platforms("no-xcb", []), "no-wayland": copy_with_platforms("no-wayland", ["xcb"])}

NO_DISPLAY = "if-lesson: cannot open the window: neither DISPLAY nor WAYLAND_DISPLAY is set"
HELP = re.compile(r"\AUsage: if-lesson \[options\]\n.*^  -h, --help .*^  -v, --version .*"
                  r"^  --scale <FACTOR> .*0\.5 to 4.*^  --pace <MS> .*100 to 10000.*default 1000"
                  r".*^  --contrast high .*high-contrast", re.S | re.M)

# name, environment, arguments, status, stdout (text or pattern), stderr line
CASES = [
    ("help", {}, ["--help"], 0, HELP, None),
    ("help short", {}, ["-h"], 0, HELP, None),
    ("help with one dash", {}, ["-help"], 0, HELP, None),
    ("version", {}, ["--version"], 0, "if-lesson %s\n" % version, None),
    ("version short", {}, ["-v"], 0, "if-lesson %s\n" % version, None),
    ("unknown long option", {}, ["--foo"], 2, "", "if-lesson: unknown option '--foo'"),
    ("unknown option with a value", {}, ["--foo=3"], 2, "", "if-lesson: unknown option '--foo'"),
    ("unknown short option", {}, ["-x"], 2, "", "if-lesson: unknown option '-x'"),
    ("unknown option beside help", {}, ["--help", "--foo"], 2, "", "if-lesson: unknown option '--foo'"),
    ("value for help", {}, ["--help=1"], 2, "", "if-lesson: unexpected value after '--help'"),
    ("argument", {}, ["lesson.pas"], 2, "", "if-lesson: unexpected argument 'lesson.pas'"),
    ("argument after --", {}, ["--", "--help"], 2, "", "if-lesson: unexpected argument '--help'"),
    ("pace without value", {}, ["--pace"], 2, "", "if-lesson: missing value after '--pace'"),
    ("pace too short", {}, ["--pace", "99"], 2, "", "if-lesson: --pace: 99 is out of range (100 to 10000 ms)"),
    ("pace too long", {}, ["--pace=10001"], 2, "", "if-lesson: --pace: 10001 is out of range (100 to 10000 ms)"),
    ("pace negative", {}, ["--pace", "-500"], 2, "", "if-lesson: --pace: '-500' is not a whole number of milliseconds"),
    ("pace fraction", {}, ["--pace", "1.5"], 2, "", "if-lesson: --pace: '1.5' is not a whole number of milliseconds"),
    ("pace text", {}, ["--pace", "fast"], 2, "", "if-lesson: --pace: 'fast' is not a whole number of milliseconds"),
    ("pace huge", {}, ["--pace", "99999999999"], 2, "",
     "if-lesson: --pace: '99999999999' is not a whole number of milliseconds"),
    ("scale without value", {}, ["--scale"], 2, "", "if-lesson: missing value after '--scale'"),
    ("scale too small", {}, ["--scale", "0.4"], 2, "", "if-lesson: --scale: 0.4 is out of range (0.5 to 4)"),
    ("scale too large", {}, ["--scale", "4.01"], 2, "", "if-lesson: --scale: 4.01 is out of range (0.5 to 4)"),
    ("scale with a comma", {}, ["--scale", "1,5"], 2, "", "if-lesson: --scale: '1,5' is not a number (write it like 1.5)"),
    ("scale text", {}, ["--scale", "big"], 2, "", "if-lesson: --scale: 'big' is not a number (write it like 1.5)"),
    ("scale exponent", {}, ["--scale", "1e0"], 2, "", "if-lesson: --scale: '1e0' is not a number (write it like 1.5)"),
    ("contrast without value", {}, ["--contrast"], 2, "", "if-lesson: missing value after '--contrast'"),
    ("contrast of another look", {}, ["--contrast", "low"], 2, "",
     "if-lesson: --contrast: 'low' is not a look (the one is 'high')"),
    ("contrast in capitals", {}, ["--contrast=HIGH"], 2, "",
     "if-lesson: --contrast: 'HIGH' is not a look (the one is 'high')"),
    # Values inside the bounds pass; the program goes on to open the window.
    ("contrast high", {}, ["--contrast", "high"], 1, "", NO_DISPLAY),
    ("pace lowest", {}, ["--pace", "100"], 1, "", NO_DISPLAY),
    ("pace highest", {}, ["--pace=10000"], 1, "", NO_DISPLAY),
    ("scale smallest", {}, ["--scale", "0.5"], 1, "", NO_DISPLAY),
    ("scale largest", {}, ["--scale", "4"], 1, "", NO_DISPLAY),
    ("scale for a projector", {}, ["--scale", "1.5", "--pace", "2000"], 1, "", NO_DISPLAY),
    # The toolkit's own options are left to it.
    ("toolkit options before version", {}, ["-platform", "offscreen", "-style", "Fusion", "-reverse", "--version"],
     0, "if-lesson %s\n" % version, None),
    ("toolkit options, two dashes", {}, ["--display", ":1", "--name", "x", "-style=Fusion", "-v"],
     0, "if-lesson %s\n" % version, None),
    ("toolkit option values are not arguments", {}, ["-qwindowgeometry", "100x100+0+0", "-title", "t", "-v"],
     0, "if-lesson %s\n" % version, None),
    ("toolkit gets -platform", {}, ["-platform", "nonesuch"], 1, "",
     'if-lesson: cannot open the window: there is no platform plugin "nonesuch"'),
    ("toolkit gets -display", {}, ["-display", ":987"], 1, "",
     'if-lesson: cannot open the window: the X display ":987" does not answer'),
    # Why the window cannot open.
    ("no display set", {}, [], 1, "", NO_DISPLAY),
    ("X display does not answer", {"DISPLAY": ":987"}, [], 1, "",
     'if-lesson: cannot open the window: the X display ":987" does not answer'),
    ("X chosen, DISPLAY not set", {"QT_QPA_PLATFORM": "xcb"}, [], 1, "",
     "if-lesson: cannot open the window: DISPLAY is not set"),
    ("Wayland display does not answer", {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "nothere"}, [], 1, "",
     'if-lesson: cannot open the window: the Wayland display "nothere" does not answer'),
    ("Wayland, then X, neither answers", {"WAYLAND_DISPLAY": "nothere", "DISPLAY": ":987"}, [], 1, "",
     'if-lesson: cannot open the window: the Wayland display "nothere" does not answer; '
     'the X display ":987" does not answer'),
    ("no such platform plugin", {"QT_QPA_PLATFORM": "nonesuch", "DISPLAY": ":987"}, [], 1, "",
     'if-lesson: cannot open the window: there is no platform plugin "nonesuch"'),
    ("X plugin not installed", {"DISPLAY": ":987", "PROGRAM": "no-xcb"}, [], 1, "",
     'if-lesson: cannot open the window: the platform plugin "xcb" is not installed (package qt6-qpa-plugins)'),
    ("Wayland plugin not installed", {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "nothere",
                                      "PROGRAM": "no-wayland"}, [], 1, "",
     'if-lesson: cannot open the window: the platform plugin "wayland" is not installed (package qt6-wayland)'),
    ("Wayland plugin not installed, X does not answer", {"WAYLAND_DISPLAY": "nothere", "DISPLAY": ":987",
                                                         "PROGRAM": "no-wayland"}, [], 1, "",
     'if-lesson: cannot open the window: the platform plugin "wayland" is not installed (package qt6-wayland); '
     'the X display ":987" does not answer'),
]


def run(env_changes, arguments, timeout=20):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "QT_SCALE_FACTOR")}
    env["XDG_RUNTIME_DIR"] = runtime
    env.update(env_changes)
    binary = COPIES[env.pop("PROGRAM")] if "PROGRAM" in env else program
    return subprocess.run([binary] + arguments, env=env, capture_output=True, text=True, timeout=timeout)


failures = 0
for name, env_changes, arguments, status, stdout, stderr in CASES:
    result = run(env_changes, arguments)
    wrong = []
    if result.returncode != status:
        wrong.append("status %d, not %d" % (result.returncode, status))
    if hasattr(stdout, "search"):
        if not stdout.search(result.stdout):
            wrong.append("stdout is not the help:\n%s" % result.stdout)
    elif result.stdout != stdout:
        wrong.append("stdout %r, not %r" % (result.stdout, stdout))
    expected_err = "" if stderr is None else stderr + "\n"
    if result.stderr != expected_err:
        wrong.append("stderr %r, not %r" % (result.stderr, expected_err))
    if "cannot open a window on display" in result.stderr:
        wrong.append("names a display for another cause")
    shown = " ".join(["%s=%s" % kv for kv in env_changes.items()] + arguments)
    if wrong:
        failures += 1
        print("FAIL  %-40s %s\n      %s" % (name, shown, "\n      ".join(wrong)))
    else:
        print("ok    %-40s %-40s -> %d  %s" % (name, shown, result.returncode,
                                               (stderr or result.stdout.splitlines()[0])))

# The toolkit's options reach it and the program's own still work: it runs on
# the offscreen platform chosen on the command line, with a pace, silently.
try:
    result = run({}, ["-platform", "offscreen", "--pace", "300", "--scale", "2"], timeout=3)
    failures += 1
    print("FAIL  offscreen run ended by itself: status %d, %r" % (result.returncode, result.stderr))
except subprocess.TimeoutExpired as running:
    err = running.stderr or b""
    if err:
        failures += 1
        print("FAIL  offscreen run wrote %r" % err)
    else:
        print("ok    %-40s %-40s -> kept running, silent" % ("toolkit option and own options together",
                                                            "-platform offscreen --pace 300 --scale 2"))

shutil.rmtree(work, ignore_errors=True)
print("%d of %d cases wrong" % (failures, len(CASES) + 1))
sys.exit(1 if failures else 0)
