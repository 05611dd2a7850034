#!/usr/bin/env bash
# What a real screen reader says while a learner works the lesson's page in a
# browser with the keyboard alone: Orca and Chromium on a private X server
# and session bus, with Orca's speech taken from its debug log.
#   tools/screen-reader-transcript-web.sh path/to/if-lesson.html > transcript.txt
# The keys are those of tools/screen-reader-transcript.sh on the desktop:
# Tab to Start, Space, Tab to Next, Space, type 42, Enter, then Space for
# each statement to the end; then an automatic run with Auto, 42 and Enter
# at its prompt; then Right arrow with Start focused, which on the desktop
# moves to the next enabled button. Each key waits for the page's answer and
# for Orca to finish speaking (tools/screen-reader/page-learner.py).
# Installs what it needs when it is missing. Prints what was said, each part
# under a "## " line, and fails with one line on standard error when
# Chromium or Orca does not come or stops, or the speech ends before the
# run does.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "screen-reader-transcript-web: $*" >&2; exit 1; }
[ -n "${1:-}" ] || { echo "usage: $0 path/to/if-lesson.html" >&2; exit 2; }
[ -f "$1" ] || fail "no page at $1"
page=$(realpath "$1")
"$here/setup.sh" screen-reader x-desktop >&2
# The browser's test suite brings its driver and more; only the browser is
# needed here.
command -v chromium >/dev/null || "$here/setup.sh" chromium >&2
. "$here/screen-reader/speech.sh"
work=$(mktemp -d)
# A session cut short by the timeout leaves its speech server behind.
trap 'speech_stop "$work"; rm -rf "$work"' EXIT

cat >"$work/session.sh" <<'SESSION'
set -u
page=$1 work=$2
. "$3"
browser="" orca="" terminal="" wm="" xvfb=""
stop() {
    local pid
    # Orca first, with its terminal still there to take its last words.
    [ -z "$orca" ] || kill "$orca" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$orca" 2>/dev/null || break; sleep 0.1; done
    for pid in $browser $orca $terminal $wm; do kill "$pid" 2>/dev/null; done
    sleep 1
    for pid in $browser $orca $terminal $wm; do kill -KILL "$pid" 2>/dev/null; done
    speech_stop "$work"
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
}
trap stop EXIT
fail() { echo "$*" >"$work/failure"; exit 1; }
running() { # pid, what, its output
    kill -0 "$1" 2>/dev/null ||
        fail "$2 ended during the run; its last words: $(tail -n 3 "$3" 2>/dev/null | tr '\n' ' ' | cut -c1-240)"
}

speech_session "$work"
openbox >/dev/null 2>&1 &
wm=$!
# Orca writes its debug log in blocks, unless the log is a terminal: then a
# line at a time, which the learner's keys wait on. script(1) gives it one.
script -qfec "exec orca --debug-file=/dev/tty >'$work/orca.out' 2>&1" "$work/orca.log" </dev/null >/dev/null 2>&1 &
terminal=$!
for _ in $(seq 300); do
    grep -aq 'SPEECH OUTPUT:' "$work/orca.log" 2>/dev/null && break
    running "$terminal" "Orca" "$work/orca.out"
    sleep 0.1
done
grep -aq 'SPEECH OUTPUT:' "$work/orca.log" || fail "Orca said nothing within 30 s of its start"
orca=$(pgrep -P "$terminal" -x orca) || fail "no Orca under its terminal"
flags=(--force-renderer-accessibility --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$work/profile")
# Only root needs it, and root alone gets it: it turns off the browser's own
# protection.
[ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
echo "$(date +%H:%M:%S.%6N) the page opens" >"$work/parts"
chromium "${flags[@]}" "$(python3 -c 'import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$page")" \
    >"$work/chromium.out" 2>&1 &
browser=$!
window=""
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name 'Условный оператор' 2>/dev/null | head -n1)
    [ -z "$window" ] || break
    running "$browser" "Chromium" "$work/chromium.out"
    sleep 0.1
done
[ -n "$window" ] || fail "no Chromium window with the lesson within 30 s"
timeout 10 xdotool windowactivate --sync "$window" || fail "the browser's window could not be activated"
# The learner's keys, each part of the run marked with the time of day, as
# Orca's log lines begin with it.
if ! /usr/bin/python3 "$4" "$work/orca.log" "$work/parts" 2>"$work/learner.err"; then
    running "$orca" "Orca" "$work/orca.out"
    running "$browser" "Chromium" "$work/chromium.out"
    fail "$(tail -n 1 "$work/learner.err"), in the part: $(tail -n 1 "$work/parts" 2>/dev/null | cut -d' ' -f2-)"
fi
running "$orca" "Orca" "$work/orca.out"
running "$browser" "Chromium" "$work/chromium.out"
touch "$work/finished"
SESSION

# Orca runs once per user: another one, of another session, is waited for.
for _ in $(seq 120); do
    pgrep -u "$(id -u)" -x orca >/dev/null || break
    sleep 1
done
! pgrep -u "$(id -u)" -x orca >/dev/null || fail "another Orca of this user has run for 120 s; Orca runs once per user"
status=0
speech_alone timeout 150 dbus-run-session -- bash "$work/session.sh" "$page" "$work" "$here/screen-reader/speech.sh" "$here/screen-reader/page-learner.py" \
    >"$work/session.log" 2>&1 || status=$?
[ ! -f "$work/failure" ] || fail "$(cat "$work/failure")"
[ "$status" -ne 124 ] || fail "the run did not finish within 150 s"
[ "$status" -ne 75 ] || fail "another screen-reader session of this user ran for 120 s"
[ -f "$work/finished" ] || { tail -n 5 "$work/session.log" >&2; fail "the session ended early (status $status)"; }
# What was said, under the parts' marks, in the order of their times.
/usr/bin/python3 - "$work/orca.log" "$work/parts" >"$work/said" <<'TRANSCRIPT' ||
import re, sys

def seconds(stamp):
    h, m, s = stamp.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)

said, record = [], None
with open(sys.argv[1], encoding="utf-8", errors="replace") as log:
    for line in log:
        line = line.rstrip("\n")
        if record is not None and line.startswith(" " * 18):
            record[1] += "\n" + line[18:]  # a line break in what was said
            continue
        record = None
        found = re.match(r"(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: (.*)", line)
        if found:
            record = [seconds(found[1]), found[2]]
            said.append(record)
marks = []
with open(sys.argv[2], encoding="utf-8") as parts:
    for line in parts:
        stamp, part = line.rstrip("\n").split(" ", 1)
        marks.append((seconds(stamp), part))
# Times of day: a session over midnight goes on past 24 h.
first = min(t for t, _ in said + marks)
def later(t):
    return t + 86400 if t < first - 3600 else t
events = sorted([(later(t), 1, re.sub(r"(\{'established'.*|\[)$", "", text, flags=re.S)) for t, text in said] +
                [(later(t), 0, "## " + part) for t, part in marks])
heard, last = False, False
for _, kind, text in events:
    if kind == 0:
        if text == "## the last key":
            last = True
        elif text.startswith("## then "):
            print("(" + text[3:] + ")")
        else:
            print(text)
        continue
    print(text)
    # A key's echo is one word and a blank.
    heard = heard or (last and not re.fullmatch(r"'\S+ ' *", text))
sys.exit(0 if heard else 3)
TRANSCRIPT
    { cat "$work/said"; fail "Orca said nothing after the last key but its echo"; }
cat "$work/said"
