#!/usr/bin/env bash
# The window on X as a desktop and a projector see it. Its WM_CLASS names the
# desktop entry's id, so a dock matches it to its launcher. With --scale 2
# the whole window is twice as large, 1812 x 1082, and crisp: each button
# shows its large (@2x) picture pixel for pixel, not the small one enlarged.
#   scale.sh path/to/if-lesson APP_ID SOURCE_DIR
E2E_SCREEN=2048x1280x24
. "$(dirname "$0")/lib.sh"
APP_ID=${1:?usage: $0 path/to/if-lesson APP_ID SOURCE_DIR}
glyphs=${2:?usage: $0 path/to/if-lesson APP_ID SOURCE_DIR}/res/glyphs

start_desktop
unset QT_SCALE_FACTOR
QT_QPA_PLATFORM=xcb "$E2E_APP" --scale 2 >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
WID=$(timeout 10 xdotool search --sync --onlyvisible --pid "$E2E_APP_PID" --name "$E2E_TITLE_RE" 2>/dev/null | head -n 1)
[ -n "$WID" ] || fail "no window titled '$E2E_TITLE' within 10 s"

class=$(xprop -id "$WID" WM_CLASS)
[ "$class" = "WM_CLASS(STRING) = \"if-lesson\", \"$APP_ID\"" ] || fail "WM_CLASS: $class"
note "ok: $class"

size=$(window_geometry "$WID" | awk '{print $3 "x" $4}')
[ "$size" = 1812x1082 ] || fail "the window is $size with --scale 2, not 1812x1082"
note "ok: the client area is $size"

# Painted once the memory cell shows its idle colour (client 635,130 at 1x).
start_look
wait_idle_cell 1270,260
need_tools import
import -window "$WID" -depth 8 "ppm:$E2E_TMP/window.ppm" 2>/dev/null || fail "could not save the window's picture"

# Start and Auto are enabled at rest and show their pictures; each button's
# rectangle (client x, width at 1x; y 496, 40 high) doubled.
for b in Start:4:81 Auto:253:81; do
    IFS=: read -r name left width <<<"$b"
    lower=$(echo "$name" | tr '[:upper:]' '[:lower:]')
    result=$("$E2E_PYTHON" -I -S "$E2E_HERE/glyph_match.py" "$E2E_TMP/window.ppm" "$glyphs/$lower@2x.bmp" \
        "$((left * 2)),992,$((width * 2)),80" "$glyphs/$lower.bmp") || fail "could not compare the pictures"
    case $result in
        "found "*$'\n'"small picture doubled: differs") note "ok: $name shows $lower@2x.bmp exactly (${result%%$'\n'*})" ;;
        *) fail "$name: the large picture is not shown pixel for pixel: $result" ;;
    esac
done
echo "PASS: WM_CLASS is the entry's id; --scale 2 doubles the window, crisp"
