#!/usr/bin/env bash
# What a real screen reader says during one run by hand: Orca on a private X
# server and session bus, with its speech taken from its debug log (no sound
# is needed). The keys are a learner's: Tab to Start, Space, Tab to Next,
# Space, type 42, Enter, then Space for each statement to the end.
#   tools/screen-reader-transcript.sh path/to/if-lesson > transcript.txt
set -euo pipefail
app=$(realpath "${1:?usage: $0 path/to/if-lesson}")
for tool in orca Xvfb openbox xdotool dbus-run-session gdbus; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/session.sh" <<'SESSION'
set -u
app=$1 work=$2
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do grep -q . "$work/display" && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")" HOME="$work/home"
mkdir -p "$HOME"
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' >/dev/null
openbox >/dev/null 2>&1 &
orca --debug-file="$work/orca.log" >/dev/null 2>&1 &
orca=$!
sleep 4
"$app" >/dev/null 2>&1 &
lesson=$!
window=$(xdotool search --sync --onlyvisible --name 'Условный оператор' | head -n1)
xdotool windowactivate --sync "$window"
sleep 2
keys() { local key; for key in "$@"; do xdotool key "$key"; sleep 1.5; done; }
keys Tab Tab space          # the tabs have the focus: Tab, Tab reach Start
keys Tab Tab Tab space      # Start has gone grey and the focus is the window's
sleep 1.5
xdotool type --delay 150 42
keys Return
keys space space space      # the if, the verdict, the end
sleep 1.5
kill "$lesson" "$orca" 2>/dev/null
sleep 1
kill "$xvfb" 2>/dev/null
SESSION

timeout 120 dbus-run-session -- bash "$work/session.sh" "$app" "$work" >/dev/null 2>&1 || true
grep -a 'SPEECH OUTPUT:' "$work/orca.log" | sed -e 's/^[0-9:.]* - SPEECH OUTPUT: //' -e "s/{'established'.*//" -e 's/\[$//'
