#!/usr/bin/env bash
# Every prompt opens where the first one did: in the middle of the desktop,
# the same size, fixed in size, above the lesson window and
# with the keyboard focus. Asked again after a refused entry, after Esc, after
# the close box, and in the next run, it comes back to the same place.
#   prompt_place.sh path/to/if-lesson
. "$(dirname "$0")/lib.sh"

start_desktop
start_app

read -r screen_w screen_h < <(xdpyinfo 2>/dev/null | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
[ -n "${screen_h:-}" ] || fail "cannot read the desktop's size"

first=
# Checks the open prompt against the first one; `what` says which prompt.
check_prompt() {
    local what=$1 geometry transient actions
    geometry=$(window_geometry "$PROMPT")
    [ -n "$geometry" ] || fail "$what: cannot read the prompt's place"
    if [ -z "$first" ]; then
        set -- $geometry
        if [ "$E2E_WINE" = 1 ]; then
            # Windows centres the whole dialog, its frame and caption included.
            local left top width height
            IFS=$'\t' read -r _ _ _ left top width height _ < <(wine_top "$E2E_PROMPT_TITLE")
            [ -n "${height:-}" ] || fail "$what: wininspect does not list the prompt"
            set -- "$left" "$top" "$width" "$height"
        fi
        local dx=$(($1 + $3 / 2 - screen_w / 2)) dy=$(($2 + $4 / 2 - screen_h / 2))
        [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] \
            || fail "$what: the prompt's middle is ${dx},${dy} px off the desktop's middle (at $*)"
        first=$geometry
    fi
    [ "$geometry" = "$first" ] || fail "$what: the prompt opened at $geometry, the first one at $first"
    transient=$(xprop -id "$PROMPT" WM_TRANSIENT_FOR 2>/dev/null)
    grep -qi "window id # $(printf '0x%x' "$WID")\$" <<<"$transient" \
        || fail "$what: the prompt does not belong to the lesson window: $transient"
    actions=$(xprop -id "$PROMPT" _NET_WM_ALLOWED_ACTIONS)
    grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "$what: no close box: $actions"
    ! grep -Eq '_NET_WM_ACTION_(RESIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT)' <<<"$actions" \
        || fail "$what: the prompt can be resized or maximised: $actions"
    if [ "$E2E_WINE" = 1 ]; then
        # A dialog owned by the lesson window, which is disabled meanwhile.
        local prompt lesson class owner hwnd enabled
        prompt=$(wine_top "$E2E_PROMPT_TITLE") lesson=$(wine_top "$E2E_TITLE")
        IFS=$'\t' read -r _ _ class _ _ _ _ _ _ owner _ <<<"$prompt"
        IFS=$'\t' read -r hwnd _ _ _ _ _ _ enabled _ <<<"$lesson"
        [ "${class:-}" = '#32770' ] || fail "$what: the prompt is a '${class:-}' window, not a dialog (#32770)"
        [ -n "${hwnd:-}" ] && [ "${owner:-}" = "$hwnd" ] \
            || fail "$what: the prompt's owner is ${owner:-none}, not the lesson window ${hwnd:-}"
        [ "${enabled:-}" = 0 ] || fail "$what: the lesson window is enabled while the prompt is open"
    fi
    note "ok: $what at $geometry"
}

next_prompt() { # what: waits for the prompt that follows the one answered
    wait_prompt_closed "$PROMPT" || fail "$1: the prompt did not close"
    wait_prompt 3
    check_prompt "$1"
}

for run in 1 2; do
    click Start
    wait_state 'row=4 cell=idle enabled=Next,Stop,Pause' 3 "run $run, after Start"
    click Next
    wait_prompt 3
    check_prompt "run $run, first prompt"
    answer abc
    next_prompt "run $run, after 'abc'"
    xdotool key Escape || fail "could not press Esc"
    next_prompt "run $run, after Esc"
    press_alt_f4
    next_prompt "run $run, after closing it"
    answer 12
    wait_prompt_closed "$PROMPT" || fail "run $run: the prompt stayed open after 12"
    wait_state 'row=5 cell=written enabled=Next,Stop,Pause' 3 "run $run, after 12"
    click Stop
    wait_state 'row=none cell=idle enabled=Start,Auto' 3 "run $run, after Stop"
done
note "ok: eight prompts in two runs, all in one place"
