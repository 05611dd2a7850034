# Shared by the outside-in tests: a private X server with a window manager,
# the real program on it, and the ways a person looks at and works the window.
# Sourced by each test script; the program to run is the script's first
# argument. skip, fail, note and the stopping of everything started here on
# exit come from ../shell/common.sh. Every wait has a deadline. Exit status:
# 0 passed, 1 failed, 77 skipped (cannot run here).

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# E2E_WINE=1 (set by the Windows build's tests): the program is the Windows
# executable, run by Wine in a prefix of the test's own; the Windows tests'
# helpers (Wine, the prefix cache, wininspect) come from win32/lib.sh. Its
# cleanup, which ends Wine's processes, runs before this one's, which stops
# the X server.
E2E_WINE=${E2E_WINE:-}
if [ "$E2E_WINE" = 1 ]; then
    . "$E2E_HERE/../win32/lib.sh"
else
    . "$E2E_HERE/../shell/common.sh"
fi
TEST_NEED_WHY='so the window cannot be driven here'

E2E_APP=${1:?usage: $0 path/to/if-lesson [args]}
shift

E2E_PYTHON=${E2E_PYTHON:-python3}   # the build passes the interpreter it found

E2E_TITLE='Условный оператор. Двузначное ли число?'
E2E_TITLE_RE='^Условный оператор\. Двузначное ли число\?$'
E2E_PROMPT_TITLE='Ввод целого числа'
E2E_PROMPT_RE='^Ввод целого числа$'

test_tmp E2E_TMP if-lesson-e2e
TEST_LOGS+=("$E2E_TMP/app.log")
E2E_XVFB_PID=
E2E_WM_PID=
E2E_APP_PID=
E2E_APP_STATUS=
E2E_PIDS=()   # helpers started in the background (pollers, clipboard owners)
WID=
# The memory cell at rest: the hint colour of the desktop (Qt's on X; under
# Wine the one start_wine sets).
E2E_IDLE_CELL=255,255,220
# Seconds the program may take to show its window.
E2E_START_SECONDS=10

e2e_cleanup() {
    stop_processes "${E2E_PIDS[@]}" $E2E_APP_PID $E2E_WM_PID
    stop_processes $E2E_XVFB_PID
}
at_exit e2e_cleanup

# ------------------------------------------------------------ the desktop

# Starts a private X server on the first free display (E2E_SCREEN: its size,
# 1280x1024x24 unless set), then openbox.
start_desktop() {
    command -v "$E2E_PYTHON" >/dev/null 2>&1 || skip "no Python 3 interpreter ('$E2E_PYTHON') to read the window's pixels with"
    need_tools Xvfb openbox xdotool xprop xwininfo xdpyinfo xclip timeout cmp
    local i display=
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
        3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    for i in $(seq 100); do
        display=$(head -n 1 "$E2E_TMP/display" 2>/dev/null)
        [ -n "$display" ] && break
        kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$display" ]; then
        sed 's/^/  Xvfb: /' "$E2E_TMP/xvfb.log" | tail -n 5
        skip "no X server could be started"
    fi
    export DISPLAY=":$display"
    unset WAYLAND_DISPLAY
    # The session bus is the test's own or none: the program follows the
    # desktop's contrast setting, and the desktop it runs on is not the test's.
    [ -n "${IFLESSON_PRIVATE_BUS:-}" ] || unset DBUS_SESSION_BUS_ADDRESS
    export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_CACHE_HOME="$E2E_TMP/cache" \
           XDG_DATA_HOME="$E2E_TMP/data" XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"

    start_openbox E2E_WM_PID "$E2E_TMP/openbox.log"
    [ "$E2E_WINE" = 1 ] && start_wine
    return 0
}

# Under Wine: the test's own prefix, copied from the cache, with Wine's server
# and services running (win32/lib.sh). The hint colour (clInfoBk) is set to
# Windows' own pale yellow: the prefix's theme makes it white, and a white
# cell could not be told from one that ignores the system colour. It is
# written into the copy's registry file before Wine's server reads it, so no
# Wine program has to start for it while the machine is busy.
start_wine() {
    win_need_wine
    win_prefix wine_hint_colour
    E2E_IDLE_CELL=255,255,225
    # Starting a Windows program takes Wine several seconds on a loaded machine.
    E2E_START_SECONDS=30
}

wine_hint_colour() { win_user_reg_set 'Control Panel\Colors' InfoWindow '255 255 225'; }

# Starts the program and waits for its window, painted and focused. WID is the
# client window (the window manager's frame is its parent).
start_app() {
    if [ "$E2E_WINE" = 1 ]; then
        # The Wine process becomes the Windows program: its id is the
        # window's _NET_WM_PID, its exit status the program's.
        (cd "$E2E_TMP" && exec "$WIN_WINE" "$E2E_APP" "$@") >"$E2E_TMP/app.log" 2>&1 &
    else
        QT_QPA_PLATFORM=xcb "$E2E_APP" "$@" >"$E2E_TMP/app.log" 2>&1 &
    fi
    E2E_APP_PID=$!
    # xdotool gives up at once when a window it looks at goes away meanwhile,
    # as the program's short-lived start-up windows do: asked again until the
    # deadline.
    local deadline=$((SECONDS + E2E_START_SECONDS))
    WID=
    while [ -z "$WID" ] && [ "$SECONDS" -lt "$deadline" ]; do
        WID=$(timeout "$((deadline - SECONDS))" xdotool search --sync --onlyvisible --pid "$E2E_APP_PID" \
                  --name "$E2E_TITLE_RE" 2>/dev/null | head -n 1)
        [ -n "$WID" ] || sleep 0.1
    done
    [ -n "$WID" ] || fail "no window titled '$E2E_TITLE' within $E2E_START_SECONDS s"
    start_look
    wait_idle_cell 635,130
    wait_focus "$WID" || fail "the window did not get the keyboard focus"
}

# True once `window` has the keyboard focus (5 s at most).
wait_focus() {
    local i
    for i in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

# Geometry of a window on the screen: "x y width height".
window_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ {x=$NF} /Absolute upper-left Y:/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
        END {if (w != "") print x, y, w, h}'
}

# The window manager's frame around a client window.
frame_of() {
    xwininfo -id "$1" -tree 2>/dev/null | awk '/Parent window id:/ {print $4}'
}

app_running() { kill -0 "$E2E_APP_PID" 2>/dev/null; }

# Under Wine: the line of `wininspect top` for the visible top-level window
# titled `caption`, tab-separated: hwnd pid class left top width height
# (on the screen, frame included) enabled visible owner owner-caption caption.
wine_top() {
    win_inspect top 2>/dev/null | awk -F '\t' -v caption="$1" '$NF == caption && $9 == 1 {print; exit}'
}

# Waits up to `seconds` for the program to end; E2E_APP_STATUS gets its status.
wait_app_exit() { wait_exit E2E_APP_PID E2E_APP_STATUS "$1"; }

# ----------------------------------------------------------- the window

# Reads the window's pixels (see xlook.py for the queries); LOOK gets one
# answer per query, from one grab. The reader keeps running beside the test,
# started once the window is there.
start_look() {
    coproc E2E_LOOK { exec "$E2E_PYTHON" -I -S "$E2E_HERE/xlook.py" --serve "$WID" 2>"$E2E_TMP/xlook.err"; }
    E2E_PIDS+=("$E2E_LOOK_PID")
}

look() {
    local line
    LOOK=()
    printf '%s\n' "$*" >&"${E2E_LOOK[1]}" || fail "the pixel reader is gone: $(cat "$E2E_TMP/xlook.err")"
    while :; do
        IFS= read -r -t 10 line <&"${E2E_LOOK[0]}" || fail "no answer from the pixel reader: $(cat "$E2E_TMP/xlook.err")"
        [ "$line" = . ] && break
        LOOK+=("$line")
    done
    [ "${#LOOK[@]}" -eq "$#" ] && [ "${LOOK[0]:0:1}" != '!' ] || fail "cannot read the window's pixels: ${LOOK[*]}"
}

# Buttons: caption:left:width in the client area (all at y 496, 40 high).
E2E_BUTTONS=(Start:4:81 Next:85:75 Stop:160:75 Auto:253:81 Pause:334:81)

button_x() {
    local b name left width
    for b in "${E2E_BUTTONS[@]}"; do
        IFS=: read -r name left width <<<"$b"
        [ "$name" = "$1" ] && { echo $((left + width / 2)); return; }
    done
    fail "no button '$1'"
}

click() {
    xdotool mousemove --window "$WID" "$(button_x "$1")" 516 click 1 \
        || fail "could not click $1"
}

# Closes the window as a person does with the mouse: the close box at the
# right end of the window manager's title bar.
click_close_box() {
    local frame geometry
    frame=$(frame_of "$WID")
    geometry=$(window_geometry "$frame")
    [ -n "$geometry" ] || fail "no frame around the window"
    set -- $geometry
    xdotool mousemove $(($1 + $3 - 12)) $(($2 + 10)) click 1 || fail "could not click the close box"
}

# Alt+F4 to the focused window: openbox asks it to close.
press_alt_f4() {
    xdotool key alt+F4 || fail "could not press Alt+F4"
}

# The rectangle of the open prompt's frame in the window's client
# coordinates, "left top right bottom"; nothing when no prompt is open.
prompt_rect() {
    local prompt frame
    prompt=$(prompt_windows | head -n 1)
    [ -n "$prompt" ] || return 0
    frame=$(frame_of "$prompt")
    local p=($(window_geometry "${frame:-$prompt}")) w=($(window_geometry "$WID"))
    [ "${#p[@]}" -eq 4 ] && [ "${#w[@]}" -eq 4 ] || return 0
    echo "$((p[0] - w[0])) $((p[1] - w[1])) $((p[0] - w[0] + p[2])) $((p[1] - w[1] + p[3]))"
}

# One line for the whole window, "row=… cell=… enabled=…":
#   row      the highlighted listing rows, "none" if none; a row neither
#            white nor yellow is added with its colour. Row n spans client
#            y 52+29(n-1) .. +29 and is read at x 470, right of every line's
#            text; rows behind an open prompt are not read.
#   cell     the memory cell's background at offset (8,8): idle (the light
#            yellow of hints, E2E_IDLE_CELL), written (yellow), read (light
#            orange) or r,g,b.
#   enabled  the enabled buttons, "none" if none. An enabled button shows its
#            picture and a black caption, a disabled one neither; a button
#            with only one of them is added with "?".
state() {
    local queries=() n b name left width
    for n in {1..10}; do queries+=("px:470,$((66 + 29 * (n - 1)))"); done
    queries+=(px:635,130)
    for b in "${E2E_BUTTONS[@]}"; do
        IFS=: read -r name left width <<<"$b"
        queries+=("dark:$((left + 6)),501,30,30" "dark:$((left + 40)),508,$((width - 46)),16")
    done
    look "${queries[@]}"
    local hidden=($(prompt_rect) -1 -1 -1 -1)

    local lit=() odd=() y
    for n in {1..10}; do
        y=$((66 + 29 * (n - 1)))
        if [ 470 -ge "${hidden[0]}" ] && [ 470 -lt "${hidden[2]}" ] \
            && [ "$y" -ge "${hidden[1]}" ] && [ "$y" -lt "${hidden[3]}" ]; then
            continue
        fi
        case ${LOOK[n - 1]} in
            255,255,255) ;;
            255,255,0) lit+=("$n") ;;
            *) odd+=("row$n=${LOOK[n - 1]}") ;;
        esac
    done
    local rows cell buttons enabled=() i=11 IFS=,
    rows=${lit[*]:-none}
    [ "${#odd[@]}" -eq 0 ] || rows+=" ${odd[*]}"
    case ${LOOK[10]} in
        "$E2E_IDLE_CELL") cell=idle ;;
        255,255,0) cell=written ;;
        255,194,128) cell=read ;;
        *) cell=${LOOK[10]} ;;
    esac
    odd=()
    for b in "${E2E_BUTTONS[@]}"; do
        name=${b%%:*}
        local glyph=$((LOOK[i] < 180)) caption=$((LOOK[i + 1] < 100))
        i=$((i + 2))
        if [ "$glyph$caption" = 11 ]; then enabled+=("$name")
        elif [ "$glyph$caption" != 00 ]; then odd+=("$name?")
        fi
    done
    buttons=${enabled[*]:-none}
    [ "${#odd[@]}" -eq 0 ] || buttons+=" ${odd[*]}"
    echo "row=$rows cell=$cell enabled=$buttons"
}

# Waits up to `seconds` until state() is `expected`.
wait_state() {
    local expected=$1 seconds=${2:-5} deadline current
    deadline=$(($(now_ms) + seconds * 1000))
    while :; do
        current=$(state)
        [ "$current" = "$expected" ] && return 0
        [ "$(now_ms)" -lt "$deadline" ] || break
        sleep 0.03
    done
    fail "${3:-state}: expected '$expected', still '$current' after ${seconds} s"
}

expect_state() {
    local current
    current=$(state)
    [ "$current" = "$1" ] || fail "${2:-state}: expected '$1', got '$current'"
    note "ok: $1${2:+  ($2)}"
}

# Checks for `seconds` that the window stays as it is and no prompt opens.
expect_steady() {
    local expected=$1 seconds=$2 deadline current
    deadline=$(($(now_ms) + $(awk -v s="$seconds" 'BEGIN {print int(s * 1000)}')))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        current=$(state)
        [ "$current" = "$expected" ] || fail "${3:-steady}: expected '$expected' to stay, became '$current'"
        ! prompt_visible || fail "${3:-steady}: the prompt opened"
        sleep 0.05
    done
    note "ok: $expected for ${seconds} s${3:+  ($3)}"
}

# The text colours in each listing row: black, green, maroon, comma-separated
# within a row ("none" if none), rows separated by blanks.
listing_ink() {
    local queries=() n colour
    for n in $(seq 10); do
        for colour in 000000 008000 800000; do
            queries+=("has:50,$((52 + 29 * (n - 1))),420,29,$colour")
        done
    done
    look "${queries[@]}"
    local out=() i=0 found
    for n in $(seq 10); do
        found=()
        [ "${LOOK[i]}" = 1 ] && found+=(black)
        [ "${LOOK[i + 1]}" = 1 ] && found+=(green)
        [ "${LOOK[i + 2]}" = 1 ] && found+=(maroon)
        i=$((i + 3))
        out+=("$(IFS=,; echo "${found[*]:-none}")")
    done
    echo "${out[*]}"
}

# The memory cell's text as its ink, inside the sunken edge: sets INK_WIDTH
# (the inked span in px) and INK_<name> (one 0/1 per pixel).
cell_ink() {
    look ink:634,128,122,69
    INK_WIDTH=${LOOK[0]%% *}
    printf -v "INK_$1" '%s' "${LOOK[0]#* }"
}

# Number of pixels in which two saved inks differ.
ink_difference() {
    local a="INK_$1" b="INK_$2"
    cmp -l <(printf '%s' "${!a}") <(printf '%s' "${!b}") 2>/dev/null | wc -l
}

# ------------------------------------------------------------- the prompt

# Ids of the visible prompt windows.
prompt_windows() {
    xdotool search --onlyvisible --name "$E2E_PROMPT_RE" 2>/dev/null
}

prompt_visible() { [ -n "$(prompt_windows)" ]; }

# Waits up to `seconds` for the prompt to be open with the keyboard focus;
# PROMPT is its window. Fails if it does not come.
wait_prompt() {
    local seconds=${1:-5} deadline
    deadline=$(($(now_ms) + seconds * 1000))
    PROMPT=
    while [ "$(now_ms)" -lt "$deadline" ]; do
        PROMPT=$(prompt_windows | head -n 1)
        [ -n "$PROMPT" ] && break
        sleep 0.03
    done
    [ -n "$PROMPT" ] || fail "the prompt '$E2E_PROMPT_TITLE' did not open within ${seconds} s"
    wait_focus "$PROMPT" || fail "the prompt opened without the keyboard focus"
}

# After an answer: waits up to 3 s for that prompt window to close (or for
# another prompt window to have taken its place).
wait_prompt_closed() {
    local i
    for i in $(seq 60); do
        [ "$(xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ {print $3}')" = IsViewable ] || return 0
        prompt_windows | grep -qvx "$1" && return 0
        sleep 0.03
    done
    return 1
}

# Under Wine: the text of the open prompt's edit box (WM_GETTEXT).
wine_prompt_edit() {
    win_inspect tree "$E2E_PROMPT_TITLE" 2>/dev/null | awk -F '\t' '$3 == "Edit" {print $14; exit}'
}

# Types `text` into the open prompt and presses Enter.
answer() {
    xdotool type --delay 15 -- "$1" && xdotool key Return || fail "could not type into the prompt"
}

# ---------------------------------------------------------- the clipboard

# Puts a marker on the clipboard so that a stale text is never taken for a
# fresh copy. The xclip holding it ends when another program copies.
clipboard_mark() {
    xclip -i -quiet -selection clipboard <<<'nothing-copied-yet' >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    local i
    for i in $(seq 60); do
        [ "$(timeout 2 xclip -o -selection clipboard 2>/dev/null)" = nothing-copied-yet ] && return 0
        sleep 0.05
    done
    fail "could not put a marker on the clipboard"
}

# Waits up to 3 s for the clipboard to change from the marker; saves it to
# the file given.
clipboard_to() {
    local i
    for i in $(seq 60); do
        if timeout 2 xclip -o -selection clipboard -t UTF8_STRING >"$1" 2>/dev/null \
            && [ "$(cat "$1")" != nothing-copied-yet ]; then
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# The imitated screen's text, copied as a person does: click into it, Ctrl+A,
# Ctrl+C. Saved to $E2E_TMP/screen.txt.
copy_screen() {
    clipboard_mark
    xdotool mousemove --window "$WID" 690 370 click 1 && xdotool key ctrl+a ctrl+c \
        || fail "could not copy the screen"
    clipboard_to "$E2E_TMP/screen.txt" || fail "nothing was copied from the screen"
}

expect_screen() {
    local got
    copy_screen
    got=$(cat "$E2E_TMP/screen.txt")
    [ "$got" = "$1" ] || fail "the screen shows '${got//$'\n'/\\n}', expected '${1//$'\n'/\\n}'"
    note "ok: screen '${1//$'\n'/\\n}'"
}

# Waits up to 10 s until the window has painted: the idle memory cell's pale
# yellow (E2E_IDLE_CELL) shows at the pixel X,Y.
wait_idle_cell() {
    local i
    for i in $(seq 100); do
        look "px:$1"
        [ "${LOOK[0]}" = "$E2E_IDLE_CELL" ] && return 0
        sleep 0.1
    done
    fail "the window did not paint its idle memory cell within 10 s (${LOOK[0]} at $1)"
}
