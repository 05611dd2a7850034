#!/usr/bin/env bash
# The high-contrast look of the real program on X, read from the window's
# pixels.
#   option   started with --contrast high, no session bus at all: high
#            contrast from the first frame.
#   desktop  on a session bus of its own. With no settings portal on it, the
#            standard look. Then a portal (settings_portal.py) whose GNOME
#            high-contrast switch is on: high contrast from the first frame;
#            the switch turned off and on again during a run by hand, and
#            the window follows each time, the statement performed kept.
#   contrast.sh path/to/if-lesson option|desktop

# The desktop case: a session bus of its own, for the portal to be on.
if [ "${2:-}" = desktop ] && [ -z "${IFLESSON_PRIVATE_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null 2>&1 || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
    IFLESSON_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

. "$(dirname "$0")/lib.sh"
case=${1:?usage: $0 path/to/if-lesson option|desktop}

# The contrast ratio of two colours "r,g,b", as accessibility guidelines
# measure it.
ratio() {
    "$E2E_PYTHON" -I -S -c '
import sys
def luminance(colour):
    c = [int(v) / 255 for v in colour.split(",")]
    c = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in c]
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]
a, b = sorted(luminance(c) for c in sys.argv[1:3])
print("%.2f" % ((b + 0.05) / (a + 0.05)))' "$1" "$2"
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a >= b)}'; }

# What the window shows, with row 4 (write) performed: "high" when that
# row's band stands out from row 1 by 3:1 or more and the screen and the
# idle cell have the rows' ground; "standard" when the row is the lesson's
# yellow, the screen cream and the cell the pale yellow of hints; else the
# colours read; in NOW, and BAND gets the band's ratio.
look_now() {
    look px:470,153 px:470,66 px:500,300 px:635,130
    local band=${LOOK[0]} row=${LOOK[1]} screen=${LOOK[2]} cell=${LOOK[3]}
    BAND=$(ratio "$band" "$row")
    if at_least "$BAND" 3 && [ "$screen" = "$row" ] && [ "$cell" = "$row" ]; then
        NOW=high
    elif [ "$band" = 255,255,0 ] && [ "$row" = 255,255,255 ] && [ "$screen" = 255,251,240 ] \
        && [ "$cell" = 255,255,220 ]; then
        NOW=standard
    else
        NOW="band=$band row=$row screen=$screen cell=$cell"
    fi
}

wait_look() {
    local i
    for i in $(seq 100); do
        look_now
        [ "$NOW" = "$1" ] && { note "ok: $1 look ($2; the band ${BAND}:1)"; return 0; }
        sleep 0.05
    done
    fail "$2: expected the $1 look, the window shows: $NOW"
}

# Stops the program and its pixel reader, for the next start.
stop_app() {
    # Once the reader has ended, the shell forgets its process id.
    local reader=$E2E_LOOK_PID pid kept=()
    stop_processes "$reader" "$E2E_APP_PID"
    for pid in "${E2E_PIDS[@]}"; do [ "$pid" = "$reader" ] || kept+=("$pid"); done
    E2E_PIDS=("${kept[@]}")
    E2E_APP_PID=
}

# Waits up to 10 s for the portal's next answer to be `word`: "ready" once,
# then "ok" for each command.
portal_answers=0
portal_says() {
    local i
    portal_answers=$((portal_answers + 1))
    for i in $(seq 200); do
        [ "$(sed -n "${portal_answers}p" "$E2E_TMP/portal.out" 2>/dev/null)" = "$1" ] && return 0
        sleep 0.05
    done
    fail "$2: $(cat "$E2E_TMP/portal.err")"
}

start_desktop
case $case in
option)
    unset DBUS_SESSION_BUS_ADDRESS
    E2E_IDLE_CELL=255,255,255
    start_app --contrast high
    click Start
    wait_look high "--contrast high"
    ;;
desktop)
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus"
    /usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null \
        || skip "no Python 3 with GObject introspection (python3-gi) for the portal"

    start_app
    click Start
    wait_look standard "a session bus without a portal"
    stop_app

    # Told through a pipe of its own: the pixel reader is the shell's one
    # coprocess. Its answers, a line each, go to a file.
    mkfifo "$E2E_TMP/portal.in" || fail "no pipe for the portal"
    /usr/bin/python3 "$E2E_HERE/settings_portal.py" on <"$E2E_TMP/portal.in" >"$E2E_TMP/portal.out" \
        2>"$E2E_TMP/portal.err" &
    E2E_PIDS+=($!)
    exec {to_portal}>"$E2E_TMP/portal.in"
    portal_says ready "the settings portal did not start"
    E2E_IDLE_CELL=255,255,255
    start_app
    click Start
    wait_look high "the desktop's switch on at start"

    for switch in off on; do
        echo "$switch" >&"$to_portal"
        portal_says ok "the portal did not turn $switch"
        [ $switch = on ] && want=high || want=standard
        wait_look $want "the desktop's switch turned $switch during the run"
    done
    ;;
*)
    fail "no case '$case'"
    ;;
esac
app_running || fail "the program ended"
echo "PASS: the high-contrast look ($case)"
