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
        local dx=$(($1 + $3 / 2 - screen_w / 2)) dy=$(($2 + $4 / 2 - screen_h / 2))
        [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] \
            || fail "$what: the prompt's middle is ${dx},${dy} px off the desktop's middle (at $geometry)"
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
