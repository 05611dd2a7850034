#!/usr/bin/env bash
# The window as it opens: its title, icon, client size, fixed size, place in
# the middle of the desktop, and the run controls at rest.
#   window_start.sh path/to/if-lesson
. "$(dirname "$0")/lib.sh"

start_desktop
start_app

title=$(xprop -id "$WID" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
[ "$title" = "$E2E_TITLE" ] || fail "the window is titled '$title'"
note "ok: titled '$title'"

if [ "$E2E_WINE" = 1 ]; then
    # A Windows window carries the two sizes the system asks for (SM_CXICON
    # and SM_CXSMICON), which Wine hands on to X: each must be the program's
    # own picture of that size, pixel for pixel.
    icons=$(xprop -id "$WID" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON \
        | "$E2E_PYTHON" -I -S "$E2E_HERE/icon_match.py" "$E2E_HERE/../../res/icons/if-lesson.ico" \
        | tr ' ' '\n' | sort -n | xargs)
    [ "$icons" = '16x16 32x32' ] \
        || fail "the window's icons are '$icons', not the program's pictures of 16 and 32 px (! differs, ? no such size)"
    note "ok: icons of 16 and 32 px, the program's own"

    # The frame Windows draws: a caption with a close box only (no resizing
    # border, no minimise or maximise box), a dialog's frame without the
    # caption's icon, and a taskbar button; the window of the program's class.
    IFS=$'\t' read -r hwnd _ class _ _ _ _ style exstyle _ < <(win_inspect tree "$E2E_TITLE" 2>/dev/null)
    [ "${class:-}" = IfLessonForm ] || fail "the window's class is '${class:-}', not the program's IfLessonForm"
    for bit in WS_CAPTION:0xC00000 WS_SYSMENU:0x80000; do
        [ $((style & ${bit#*:})) -eq $((${bit#*:})) ] || fail "the window's style $style lacks ${bit%%:*}"
    done
    for bit in WS_THICKFRAME:0x40000 WS_MINIMIZEBOX:0x20000 WS_MAXIMIZEBOX:0x10000; do
        [ $((style & ${bit#*:})) -eq 0 ] || fail "the window's style $style has ${bit%%:*}"
    done
    for bit in WS_EX_DLGMODALFRAME:0x1 WS_EX_APPWINDOW:0x40000; do
        [ $((exstyle & ${bit#*:})) -ne 0 ] || fail "the window's extended style $exstyle lacks ${bit%%:*}"
    done
    note "ok: $class $hwnd, style $style, extended style $exstyle"
else
    icons=$(xprop -id "$WID" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
    [ "$icons" = 'Icon (16 x 16) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) ' ] \
        || fail "the window's icons are '$icons', not 16, 24, 32 and 48 px"
    note "ok: icons of 16, 24, 32 and 48 px"
fi

set -- $(window_geometry "$WID")
[ "$3x$4" = 906x541 ] || fail "the client area is $3x$4, not 906x541"
note "ok: client area 906x541"
read -r screen_w screen_h < <(xdpyinfo 2>/dev/null | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
[ -n "${screen_h:-}" ] || fail "cannot read the desktop's size"
dx=$(($1 + $3 / 2 - screen_w / 2)) dy=$(($2 + $4 / 2 - screen_h / 2))
[ "${dx#-}" -le 12 ] && [ "${dy#-}" -le 12 ] \
    || fail "the window's middle is ${dx},${dy} px off the desktop's middle (client at $1,$2)"
note "ok: in the middle of the desktop (client middle off by ${dx},${dy} px; client at $1,$2)"
if [ "$E2E_WINE" = 1 ]; then
    # Windows centres the whole window, frame and caption included.
    IFS=$'\t' read -r _ _ _ left top width height _ < <(wine_top "$E2E_TITLE")
    [ -n "${height:-}" ] || fail "wininspect does not list the window"
    dx=$((left + width / 2 - screen_w / 2)) dy=$((top + height / 2 - screen_h / 2))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] \
        || fail "the window's frame is ${dx},${dy} px off the desktop's middle (${width}x${height} at $left,$top)"
    note "ok: the frame ${width}x${height} at $left,$top, its middle off by ${dx},${dy} px"
fi

hints=$(xprop -id "$WID" WM_NORMAL_HINTS)
grep -q 'minimum size: 906 by 541' <<<"$hints" \
    && grep -q 'maximum size: 906 by 541' <<<"$hints" \
    || fail "the window does not ask for a fixed size of 906x541: $hints"
actions=$(xprop -id "$WID" _NET_WM_ALLOWED_ACTIONS)
grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "the window manager offers no close: $actions"
! grep -Eq '_NET_WM_ACTION_(RESIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT)' <<<"$actions" \
    || fail "the window manager offers to resize or maximise the window: $actions"
xdotool windowsize "$WID" 1100 800 || fail "could not ask for another size"
sleep 0.5
set -- $(window_geometry "$WID")
[ "$3x$4" = 906x541 ] || fail "the window became $3x$4 when another size was asked for"
note "ok: fixed size; the window manager offers neither resize nor maximise"

expect_state 'row=none cell=idle enabled=Start,Auto' "at rest"
# The screen is cream and empty: no dark pixel in it.
look px:500,300 dark:490,258,380,230
[ "${LOOK[0]}" = 255,251,240 ] || fail "the screen is ${LOOK[0]}, not cream (255,251,240)"
[ "${LOOK[1]}" -ge 200 ] || fail "the screen shows something at start (darkest grey ${LOOK[1]})"
note "ok: the screen is cream and empty"

# The disabled buttons do nothing.
for b in Next Stop Pause; do click "$b"; done
expect_steady 'row=none cell=idle enabled=Start,Auto' 1.2 "after clicks on Next, Stop, Pause"
app_running || fail "the program ended"
echo "PASS: the window at start"
