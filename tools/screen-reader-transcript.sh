#!/usr/bin/env bash
# What a real screen reader says during one run by hand: Orca on a private X
# server and session bus, with its speech taken from its debug log (no sound
# is needed). The keys are a learner's: Tab to Start, Space, Tab to Next,
# Space, type 42, Enter, then Space for each statement to the end.
#   tools/screen-reader-transcript.sh path/to/if-lesson > transcript.txt
# Installs Orca and a voice for its speech server when they are missing, and
# gives the session a home whose speech server has that voice. Prints what
# was said, and fails with one line on standard error when the window does
# not come, Orca or the lesson stops, or the speech ends before the run does.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "screen-reader-transcript: $*" >&2; exit 1; }
[ -n "${1:-}" ] || { echo "usage: $0 path/to/if-lesson" >&2; exit 2; }
app=$(realpath "$1")
[ -x "$app" ] || fail "no program at $1"
"$here/setup.sh" screen-reader x-desktop >&2
. "$here/screen-reader/speech.sh"
work=$(mktemp -d)
# A session cut short by the timeout leaves its speech server behind.
trap 'speech_stop "$work"; rm -rf "$work"' EXIT

cat >"$work/session.sh" <<'SESSION'
set -u
app=$1 work=$2
. "$3"
lesson="" orca="" wm="" xvfb=""
stop() {
    local pid
    for pid in $lesson $orca $wm; do kill "$pid" 2>/dev/null; done
    sleep 1
    for pid in $lesson $orca $wm; do kill -KILL "$pid" 2>/dev/null; done
    speech_stop "$work"
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
}
trap stop EXIT
fail() { echo "$*" >"$work/failure"; exit 1; }
spoken() { local n; n=$(grep -ac 'SPEECH OUTPUT:' "$work/orca.log" 2>/dev/null); echo "${n:-0}"; }
running() { # pid, what, its output
    kill -0 "$1" 2>/dev/null ||
        fail "$2 ended during the run, after $(spoken) spoken lines; its last words: $(tail -n 1 "$3" 2>/dev/null)"
}

speech_session "$work"
openbox >/dev/null 2>&1 &
wm=$!
orca --debug-file="$work/orca.log" >"$work/orca.out" 2>&1 &
orca=$!
sleep 4
running "$orca" "Orca" "$work/orca.out"
"$app" >"$work/lesson.out" 2>&1 &
lesson=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Условный оператор' | head -n1)
[ -n "$window" ] || fail "no lesson window within 20 s"
timeout 10 xdotool windowactivate --sync "$window" || fail "the lesson window could not be activated"
sleep 2
keys() { local key; for key in "$@"; do xdotool key "$key"; sleep 1.5; done; }
keys Tab Tab space          # the tabs have the focus: Tab, Tab reach Start
keys Tab Tab Tab space      # Start has gone grey and the focus is the window's
sleep 1.5
xdotool type --delay 150 42
keys Return
keys space space            # the if, the verdict
running "$orca" "Orca" "$work/orca.out"
running "$lesson" "the lesson" "$work/lesson.out"
before=$(spoken)
keys space                  # the end
sleep 1.5
running "$orca" "Orca" "$work/orca.out"
[ "$(spoken)" -gt "$before" ] ||
    fail "Orca's speech ended before the run did: nothing was said at the last step, $before spoken lines in all"
touch "$work/finished"
SESSION

status=0
speech_alone timeout 150 dbus-run-session -- bash "$work/session.sh" "$app" "$work" "$here/screen-reader/speech.sh" \
    >"$work/session.log" 2>&1 || status=$?
grep -a 'SPEECH OUTPUT:' "$work/orca.log" 2>/dev/null |
    sed -e 's/^[0-9:.]* - SPEECH OUTPUT: //' -e "s/{'established'.*//" -e 's/\[$//' || true
[ ! -f "$work/failure" ] || fail "$(cat "$work/failure")"
[ "$status" -ne 124 ] || fail "the run did not finish within 150 s"
[ "$status" -ne 75 ] || fail "another screen-reader session of this user ran for 120 s"
[ -f "$work/finished" ] || { tail -n 5 "$work/session.log" >&2; fail "the session ended early (status $status)"; }
