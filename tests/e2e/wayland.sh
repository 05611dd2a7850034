#!/usr/bin/env bash
# The program on a Wayland compositor, read from its own protocol log: weston
# (headless backend) started here, the program on it natively with
# WAYLAND_DEBUG=client. The log must show the window's app_id (the desktop
# entry's id), its caption and its fixed 906 x 541; then, with Start and Next
# pressed over the accessibility bus, the prompt as a second toplevel whose
# parent is the lesson window, a dialog. (That it is modal shows in no
# protocol message of this toolkit version, nor on the accessibility bus; the
# X tests check that it blocks the lesson window.)
# Skipped (77) only when weston, the toolkit's Wayland plugin or the
# accessibility tools are not installed.
#   wayland.sh path/to/if-lesson APP_ID

# A session bus of its own, for the accessibility bus to hang off.
if [ -z "${IFLESSON_PRIVATE_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null 2>&1 || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
    IFLESSON_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

. "$(dirname "$0")/lib.sh"
APP_ID=${1:?usage: $0 path/to/if-lesson APP_ID}

need_tools weston gdbus
# The accessibility client needs the system's Python with pyatspi.
atspi_python=
for py in "$E2E_PYTHON" $(type -ap python3); do
    "$py" -c 'import pyatspi' 2>/dev/null && { atspi_python=$py; break; }
done
[ -n "$atspi_python" ] || skip "no Python 3 with pyatspi (python3-pyatspi) to press the buttons with"

export XDG_RUNTIME_DIR="$E2E_TMP/runtime" XDG_CONFIG_HOME="$E2E_TMP/config" XDG_CACHE_HOME="$E2E_TMP/cache"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
unset DISPLAY XDG_SESSION_TYPE QT_SCALE_FACTOR
export QT_QPA_PLATFORM=wayland

# The program itself says whether the toolkit's Wayland plugin is there.
WAYLAND_DISPLAY=nothing-here "$E2E_APP" >"$E2E_TMP/probe.log" 2>&1
if grep -q 'platform plugin "wayland" is not installed' "$E2E_TMP/probe.log"; then
    skip "$(cat "$E2E_TMP/probe.log")"
fi

socket=if-lesson-test
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --width=1280 --height=1024 \
    >"$E2E_TMP/weston.log" 2>&1 &
E2E_WM_PID=$!
for i in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill -0 "$E2E_WM_PID" 2>/dev/null || break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { tail -n 5 "$E2E_TMP/weston.log"; fail "weston did not start"; }
export WAYLAND_DISPLAY=$socket
note "weston (headless) on $WAYLAND_DISPLAY"

# Accessibility on, as a screen reader turns it on; the toolkit reads it at start.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null \
    || fail "could not switch accessibility on"

# weston's headless backend has no seat, yet offers text input; the toolkit's
# Wayland text input then crashes on the missing seat when a line edit draws
# its cursor. A desktop always has a seat; here the plain compose input is used.
export QT_IM_MODULE=compose
log="$E2E_TMP/wayland.log"
WAYLAND_DEBUG=client "$E2E_APP" >"$E2E_TMP/app.log" 2>"$log" &
E2E_APP_PID=$!

# The lesson window: the toplevel with the caption, mapped on the output.
caption="set_title(\"$E2E_TITLE\")"
for i in $(seq 100); do
    grep -q 'wl_surface@[0-9]*\.enter(wl_output' "$log" && break
    app_running || break
    sleep 0.1
done
app_running || fail "the program ended on Wayland: $(grep -v '^\[' "$log" | tail -n 3)"
main=$(grep -F -- "$caption" "$log" | sed -n 's/.*-> \(xdg_toplevel@[0-9]*\)\.set_title.*/\1/p' | head -n 1)
[ -n "$main" ] || fail "no toplevel with the caption '$E2E_TITLE'"
grep -q 'wl_surface@[0-9]*\.enter(wl_output' "$log" || fail "the window was not shown within 10 s"

expect_line() {   # what fixed-string
    local line
    line=$(grep -F -- "$2" "$log" | head -n 1)
    [ -n "$line" ] || fail "$1: no '$2' in the protocol log"
    note "ok: $1: ${line#*-> }"
}
expect_line "app_id" "$main.set_app_id(\"$APP_ID\")"
expect_line "caption" "$main.$caption"
expect_line "minimum size" "$main.set_min_size(906, 541)"
expect_line "maximum size" "$main.set_max_size(906, 541)"
# The client area in the committed buffer (the toolkit draws the frame around it).
expect_line "client area" ".add(3, 30, 906, 541)"
[ "$(grep -c -- '-> xdg_wm_base@[0-9]*\.get_xdg_surface' "$log")" -eq 1 ] || fail "more than one window at start"

"$atspi_python" "$E2E_HERE/atspi_press.py" if-lesson press:Start press:Next "dialog:$E2E_PROMPT_TITLE" \
    >"$E2E_TMP/atspi.log" 2>&1 || fail "over the accessibility bus: $(cat "$E2E_TMP/atspi.log")"
sed 's/^/  /' "$E2E_TMP/atspi.log"
grep -q "^window $E2E_PROMPT_TITLE: dialog " "$E2E_TMP/atspi.log" || fail "the prompt is not a dialog"

prompt_caption="set_title(\"$E2E_PROMPT_TITLE\")"
for i in $(seq 50); do
    grep -qF -- "$prompt_caption" "$log" && break
    sleep 0.1
done
prompt=$(grep -F -- "$prompt_caption" "$log" | sed -n 's/.*-> \(xdg_toplevel@[0-9]*\)\.set_title.*/\1/p' | head -n 1)
[ -n "$prompt" ] || fail "no toplevel titled '$E2E_PROMPT_TITLE' in the protocol log"
[ "$prompt" != "$main" ] || fail "the prompt took the lesson window's toplevel"
expect_line "prompt" "$prompt.$prompt_caption"
expect_line "prompt's parent" "$prompt.set_parent($main)"
expect_line "prompt's app_id" "$prompt.set_app_id(\"$APP_ID\")"
app_running || fail "the program ended with the prompt open"
echo "PASS: on Wayland the window is $APP_ID, 906x541, and the prompt is its child"
