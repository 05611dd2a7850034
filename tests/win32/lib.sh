# Shared by the Windows tests: the Windows program under Wine, on a private X
# server, in a Wine prefix of the test's own that is thrown away at the end.
# Sourced by each test script; skip, fail, note and the stopping of
# everything started here on exit come from ../shell/common.sh. Every wait
# has a deadline. Exit status: 0 passed, 1 failed, 77 skipped (Wine or the X
# server is missing).
#
# Environment, all optional:
#   WININSPECT        wininspect.exe from the Windows build (win_inspect and
#                     everything that looks at windows need it)
#   WIN_PREFIX_CACHE  a folder that keeps one freshly made prefix; each test
#                     copies it (about a second) instead of making its own
#                     (11-18 s). Made on first use, remade when Wine or the
#                     way it is made here changes.
#   WIN_SCREEN        the X screen, 1280x1024x24 unless set
#   WIN_WM            "none": no window manager (openbox runs when installed)

WIN_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$WIN_HERE/../shell/common.sh"

WIN_TITLE='Условный оператор. Двузначное ли число?'
WIN_CLIENT_SIZE='906 541'

test_tmp WIN_TMP if-lesson-win
TEST_LOGS+=("$WIN_TMP/app.log")
WIN_XVFB_PID=
WIN_WM_PID=
WIN_APP_PID=
WIN_APP_STATUS=
WIN_WINE=
WIN_WINESERVER=
WIN_KEEPER_PID=
WIN_HWND=
WIN_CLIENT=()

win_cleanup() {
    [ -n "$WIN_APP_PID" ] && kill "$WIN_APP_PID" 2>/dev/null
    # Ends every process of this prefix, and the server itself.
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && [ -n "$WIN_WINESERVER" ]; then
        "$WIN_WINESERVER" -k >/dev/null 2>&1
        timeout 10 "$WIN_WINESERVER" -w >/dev/null 2>&1
    fi
    stop_processes $WIN_APP_PID $WIN_KEEPER_PID $WIN_WM_PID
    # The X server last; also when start_private_x gave up waiting for it.
    stop_processes ${WIN_XVFB_PID:-${xvfb:-}}
}
at_exit win_cleanup

# ------------------------------------------------------------- Wine

# Finds the Wine loader and server: Debian's wine64 package alone keeps them
# in /usr/lib/wine, the wine package adds the commands on PATH.
win_need_wine() {
    local candidate
    for candidate in "${WIN_WINE_LOADER:-}" "$(command -v wine64)" "$(command -v wine)" /usr/lib/wine/wine64; do
        [ -n "$candidate" ] && [ -x "$candidate" ] && { WIN_WINE=$candidate; break; }
    done
    for candidate in "$(command -v wineserver)" /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
        [ -n "$candidate" ] && [ -x "$candidate" ] && { WIN_WINESERVER=$candidate; break; }
    done
    [ -n "$WIN_WINE" ] && [ -n "$WIN_WINESERVER" ] || skip "Wine (wine64) is not installed, so the Windows program cannot run here"
    # The tests' own home: Wine links the prefix's Desktop and Documents to
    # it, and nothing a test installs may reach the real one's menus.
    export HOME="$WIN_TMP/home" XDG_CONFIG_HOME="$WIN_TMP/home/.config" XDG_DATA_HOME="$WIN_TMP/home/.local/share" \
           XDG_CACHE_HOME="$WIN_TMP/home/.cache"
    mkdir -p "$HOME"
    export WINEDEBUG=-all
    # No prompts to download Mono or Gecko; no menu entries on the Linux side.
    export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
}

# Runs a Windows program in the foreground and returns its exit status.
win_wine() { "$WIN_WINE" "$@"; }

# A program of the prefix's system folder, by its file: a bare name ("reg",
# "msiexec") is found by Wine's start.exe through ShellExecuteEx, which fails
# now and then on a loaded machine while the prefix's desktop is still
# starting.
win_system_program() { echo "$WINEPREFIX/drive_c/windows/system32/$1.exe"; }

# The prefix's registry tool.
win_reg() { "$WIN_WINE" "$(win_system_program reg)" "$@"; }

# win_user_reg_set KEY NAME VALUE: a string value of the user's registry
# (KEY as reg.exe has it under HKCU, e.g. 'Control Panel\Colors'; the key must
# be there), written into the prefix's user.reg itself. Only before Wine's
# server runs for the prefix: it reads the file when it starts, so every
# program finds the value from its first call, and no Wine program has to
# run for it.
win_user_reg_set() {
    local file="$WINEPREFIX/user.reg"
    REG_SECTION="[${1//\\/\\\\}]" REG_LINE="\"$2\"=\"$3\"" REG_NAME="\"$2\"=" awk '
        BEGIN { section = ENVIRON["REG_SECTION"]; line = ENVIRON["REG_LINE"]; name = ENVIRON["REG_NAME"] }
        index($0, section " ") == 1 || $0 == section { inside = 1; found = 1; print; next }
        inside && ($0 == "" || /^\[/) { if (!done) print line; done = 1; inside = 0 }
        inside && index($0, name) == 1 { if (!done) print line; done = 1; next }
        { print }
        END { if (inside && !done) { print line; done = 1 } exit !(found && done) }
    ' "$file" >"$file.new" && mv "$file.new" "$file" \
        || { rm -f "$file.new"; fail "no key '$1' in the prefix's user.reg"; }
}

# Makes a fresh prefix in `dir`: Wine's defaults, Courier New drawn with
# Liberation Mono (Wine has no Courier New; Tahoma comes with fonts-wine), the
# profile folders as plain folders instead of links into a home.
win_make_prefix() {
    local dir=$1
    rm -rf "$dir"
    WINEPREFIX=$dir "$WIN_WINE" wineboot -i >"$WIN_TMP/wineboot.log" 2>&1 \
        || { cat "$WIN_TMP/wineboot.log"; fail "wineboot could not make a prefix"; }
    WINEPREFIX=$dir win_reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v 'Courier New' /t REG_SZ /d 'Liberation Mono' /f >/dev/null 2>&1 \
        || fail "could not add the Courier New substitute"
    WINEPREFIX=$dir "$WIN_WINESERVER" -w
    local link
    while IFS= read -r -d '' link; do
        rm -f "$link" && mkdir -p "$link"
    done < <(find "$dir/drive_c/users" -type l -print0)
    win_prefix_stamp >"$dir/.if-lesson-prefix"
}

# What a kept prefix was made by: this Wine and this recipe.
win_prefix_stamp() {
    echo "$("$WIN_WINE" --version) $(declare -f win_make_prefix | md5sum | cut -c1-12)"
}

# Makes the prefix of WIN_PREFIX_CACHE unless it is there and current, with
# the X server running (wineboot may open windows). The build's tests have it
# made once, by the test that sets up their fixture, before any of them runs:
# a prefix made beside seven other tests' start-ups takes a minute, and they
# would all wait for it and then start at once. The lock keeps two runs from
# making it at the same time.
win_prefix_cache() {
    [ -n "${WIN_PREFIX_CACHE:-}" ] || fail "WIN_PREFIX_CACHE names no folder"
    [ -n "${DISPLAY:-}" ] || fail "win_prefix_cache needs the X server: call win_start_x first"
    command -v flock >/dev/null 2>&1 || skip "'flock' is not installed"
    mkdir -p "$(dirname "$WIN_PREFIX_CACHE")"
    (
        flock 9
        if ! cmp -s <(win_prefix_stamp) "$WIN_PREFIX_CACHE/.if-lesson-prefix"; then
            win_make_prefix "$WIN_PREFIX_CACHE.new"
            rm -rf "$WIN_PREFIX_CACHE"
            mv "$WIN_PREFIX_CACHE.new" "$WIN_PREFIX_CACHE"
        fi
    ) 9>"$WIN_PREFIX_CACHE.lock" || fail "no prefix"
}

# A fresh prefix for this test in WINEPREFIX, with the X server running
# (wineboot may open windows). From WIN_PREFIX_CACHE when set. A function
# given is run on the prefix before Wine's server starts for it.
win_prefix() {
    [ -n "${DISPLAY:-}" ] || fail "win_prefix needs the X server: call win_start_x first"
    export WINEPREFIX="$WIN_TMP/prefix"
    local start
    start=$(now_ms)
    if [ -n "${WIN_PREFIX_CACHE:-}" ]; then
        win_prefix_cache
        (flock -s 9 && cp -a "$WIN_PREFIX_CACHE" "$WINEPREFIX") 9>"$WIN_PREFIX_CACHE.lock" || fail "no prefix"
    else
        win_make_prefix "$WINEPREFIX"
    fi
    [ -z "${1:-}" ] || "$1"
    # One server and one set of Wine's own services for the whole test: with
    # a program of the prefix running, the next one starts in half the time.
    # Both end by themselves (30 s after the last program, after an hour) if
    # the test is killed before its cleanup.
    "$WIN_WINESERVER" -p30
    if [ -n "${WININSPECT:-}" ] && [ -f "$WININSPECT" ]; then
        "$WIN_WINE" "$WININSPECT" wait 'if-lesson test: keeps Wine running' 3600000 >/dev/null 2>&1 &
        WIN_KEEPER_PID=$!
    fi
    note "Wine prefix ready in $(($(now_ms) - start)) ms"
}

# The prefix's C: drive on this side.
win_drive_c() { echo "$WINEPREFIX/drive_c"; }

# ------------------------------------------------------------ the desktop

# Starts a private X server on the first free display, then openbox when it
# is installed (WIN_WM=none: without).
win_start_x() {
    need_tools Xvfb xdotool timeout
    . "$WIN_HERE/../../tools/private-x.sh"
    # Its screen is 1280x1024x24; a later -screen 0 replaces that.
    start_private_x "$WIN_TMP" ${WIN_SCREEN:+-screen 0 "$WIN_SCREEN"}
    WIN_XVFB_PID=$xvfb
    unset WAYLAND_DISPLAY

    [ "${WIN_WM:-}" = none ] && return 0
    command -v openbox >/dev/null 2>&1 || return 0
    need_tools xprop
    start_openbox WIN_WM_PID "$WIN_TMP/openbox.log"
}

# The whole X screen as a picture.
win_screenshot() {
    import -window root "$1" 2>/dev/null || fail "could not take a screenshot"
}

# ------------------------------------------------------------ the program

# Starts a Windows program (a path on this side or a Windows path) in the
# background, in the folder WIN_RUN_DIR (the test's folder unless set); its
# output goes to $WIN_TMP/app.log and WIN_APP_PID is the Wine process, which
# ends with the program's exit status.
win_run() {
    (cd "${WIN_RUN_DIR:-$WIN_TMP}" && exec "$WIN_WINE" "$@") >"$WIN_TMP/app.log" 2>&1 &
    WIN_APP_PID=$!
}

app_running() { [ -n "$WIN_APP_PID" ] && kill -0 "$WIN_APP_PID" 2>/dev/null; }

# Waits up to `seconds` for the program of win_run to end; WIN_APP_STATUS
# gets its status.
win_wait_exit() { wait_exit WIN_APP_PID WIN_APP_STATUS "$1"; }

# wininspect (see tools/wininspect/wininspect.cpp) in this prefix.
win_inspect() {
    [ -n "${WININSPECT:-}" ] && [ -f "$WININSPECT" ] || fail "WININSPECT does not name wininspect.exe: '${WININSPECT:-}'"
    "$WIN_WINE" "$WININSPECT" "$@"
}

# Waits up to `seconds` (10) for a visible top-level window titled `caption`
# (the lesson window unless given); WIN_HWND is its handle.
win_wait_window() {
    local caption=${1:-$WIN_TITLE} seconds=${2:-10}
    WIN_HWND=$(win_inspect wait "$caption" $((seconds * 1000)) 2>/dev/null) && [ -n "$WIN_HWND" ] \
        || fail "no window titled '$caption' within $seconds s"
}

# Waits up to `seconds` (10) until no visible window is titled `caption`.
win_wait_window_gone() {
    local caption=${1:-$WIN_TITLE} seconds=${2:-10}
    win_inspect gone "$caption" $((seconds * 1000)) >/dev/null 2>&1 \
        || fail "the window titled '$caption' is still there after $seconds s"
}

# The client area of the window titled `caption` on the screen (Wine's screen
# coordinates are the X screen's): WIN_CLIENT=(left top width height).
win_client() {
    local caption=${1:-$WIN_TITLE} out
    out=$(win_inspect client "$caption" 2>/dev/null) || fail "no window titled '$caption' to measure"
    read -r -a WIN_CLIENT <<<"$out"
    [ "${#WIN_CLIENT[@]}" -eq 4 ] || fail "wininspect client: '$out'"
}

# Clicks (button 1 unless given) at X,Y of the lesson window's client area,
# as a person does with the mouse on the X screen.
win_click() {
    local x=$1 y=$2 button=${3:-1}
    [ "${#WIN_CLIENT[@]}" -eq 4 ] || win_client
    xdotool mousemove $((WIN_CLIENT[0] + x)) $((WIN_CLIENT[1] + y)) click "$button" \
        || fail "could not click at $x,$y"
}

# Every window inside the top-level titled `caption`, one line each (see
# wininspect tree), saved to $WIN_TMP/tree.tsv and printed.
win_tree() {
    win_inspect tree "${1:-$WIN_TITLE}" >"$WIN_TMP/tree.tsv" 2>/dev/null \
        || fail "no window titled '${1:-$WIN_TITLE}' to read"
    cat "$WIN_TMP/tree.tsv"
}

# "left top width height" in the client area of the lesson window of the
# first control whose text is `text` (and whose class is `class`, if given).
win_control_rect() {
    win_tree >/dev/null
    awk -F '\t' -v text="$1" -v class="${2:-}" \
        'NR > 1 && $14 == text && (class == "" || $3 == class) {print $4, $5, $6, $7; exit}' "$WIN_TMP/tree.tsv"
}

# Asks the window titled `caption` to close, as its close box does.
win_close() {
    win_inspect close "${1:-$WIN_TITLE}" >/dev/null 2>&1 || fail "could not ask '${1:-$WIN_TITLE}' to close"
}

# The X window of the top-level titled `caption` (exact), for xwininfo and
# xdotool.
win_x_window() {
    local caption=${1:-$WIN_TITLE} re
    re=$(printf '%s' "$caption" | sed 's/[][\.*^$?+(){}|]/\\&/g')
    xdotool search --onlyvisible --name "^$re\$" 2>/dev/null | head -n 1
}

# Starts `program` (win_run) and waits for the lesson window; then checks
# that its client area has the layout's size and that the X server shows it.
win_start_lesson() {
    win_run "$@"
    win_wait_window "$WIN_TITLE" 30
    win_client
    [ "${WIN_CLIENT[2]} ${WIN_CLIENT[3]}" = "$WIN_CLIENT_SIZE" ] \
        || fail "the client area is ${WIN_CLIENT[2]}x${WIN_CLIENT[3]}, not ${WIN_CLIENT_SIZE/ /x}"
    local xid
    xid=$(win_x_window)
    [ -n "$xid" ] || fail "the X server shows no window titled '$WIN_TITLE'"
    note "window $WIN_HWND (X $xid), client ${WIN_CLIENT[*]}"
}

# Closes the lesson window and expects the program to end with status 0.
win_close_lesson() {
    win_close
    win_wait_exit 10 || fail "the program did not end within 10 s of closing its window"
    [ "$WIN_APP_STATUS" -eq 0 ] || fail "the program ended with status $WIN_APP_STATUS"
}
