#!/usr/bin/env bash
# The prompt for x comes back until a number is accepted: after text that is
# no integer (shown again, selected), after -32001 and a number too big for
# 32 bits, after Esc, the Cancel button and the close box. Then 05 is taken:
# the cell shows the number 5, the screen the text as typed.
#   prompt_retries.sh path/to/if-lesson
. "$(dirname "$0")/lib.sh"

start_desktop
start_app

waiting='row=5 cell=idle enabled=Next,Stop,Pause'

click Start
wait_state 'row=4 cell=idle enabled=Next,Stop,Pause' 3 "after Start"
click Next
wait_prompt 3
note "ok: the prompt opened"

# Waits for the prompt that was answered to go and a new one to come with the
# keyboard focus, while the program still waits for x.
expect_prompt_again() {
    local old=$PROMPT
    wait_prompt_closed "$old" || fail "$1: the prompt did not close"
    wait_prompt 3
    expect_state "$waiting" "$1: still waiting for x"
}

answer abc
expect_prompt_again "after 'abc' and Enter"
# The rejected text is offered again, all of it selected: Ctrl+C copies it.
clipboard_mark
xdotool key ctrl+c || fail "could not press Ctrl+C"
clipboard_to "$E2E_TMP/selected.txt" || fail "nothing is selected in the prompt after 'abc' was rejected"
[ "$(cat "$E2E_TMP/selected.txt")" = abc ] \
    || fail "the prompt offers '$(cat "$E2E_TMP/selected.txt")' selected, not 'abc'"
if [ "$E2E_WINE" = 1 ]; then
    # And nothing else: the edit box holds abc alone, and has the focus.
    edit=$(wine_prompt_edit)
    [ "$edit" = abc ] || fail "the prompt's edit box holds '$edit', not 'abc'"
    IFS=$'\t' read -r _ focus_class _ < <(win_inspect focus "$E2E_PROMPT_TITLE" 2>/dev/null)
    [ "${focus_class:-}" = Edit ] || fail "the keyboard focus is on a '${focus_class:-}', not on the edit box"
fi
note "ok: 'abc' is offered again, selected"

xdotool key Escape || fail "could not press Esc"
expect_prompt_again "after Esc"

# The Cancel button is the right one of the two at the prompt's bottom right.
set -- $(window_geometry "$PROMPT")
if [ "$E2E_WINE" = 1 ]; then
    # That place is on the dialog's Cancel button.
    read -r left top width height < <(win_inspect tree "$E2E_PROMPT_TITLE" 2>/dev/null \
        | awk -F '\t' '$3 == "Button" && $14 == "Cancel" {print $4, $5, $6, $7; exit}')
    [ -n "${height:-}" ] || fail "the prompt has no Cancel button"
    [ $(($3 - 50)) -ge "$left" ] && [ $(($3 - 50)) -lt $((left + width)) ] \
        && [ $(($4 - 25)) -ge "$top" ] && [ $(($4 - 25)) -lt $((top + height)) ] \
        || fail "Cancel is at $left,$top ${width}x$height, not under $(($3 - 50)),$(($4 - 25))"
fi
xdotool mousemove --window "$PROMPT" $(($3 - 50)) $(($4 - 25)) click 1 || fail "could not click Cancel"
expect_prompt_again "after Cancel"

press_alt_f4
expect_prompt_again "after closing the prompt (Alt+F4)"

answer -32001
expect_prompt_again "after -32001"
if [ "$E2E_WINE" = 1 ]; then
    edit=$(wine_prompt_edit)
    [ "$edit" = -32001 ] || fail "after -32001 the prompt's edit box holds '$edit'"
    note "ok: -32001 is offered again"
fi

answer 99999999999
expect_prompt_again "after 99999999999"

# Typing replaces the selected old text.
answer 05
wait_prompt_closed "$PROMPT" || fail "the prompt stayed open after 05 and Enter"
wait_state 'row=5 cell=written enabled=Next,Stop,Pause' 3 "after 05"
note "ok: 05 accepted"
sleep 0.3
prompt_visible && fail "the prompt opened again after 05 was accepted"
cell_ink five
[ "$INK_WIDTH" -ge 9 ] && [ "$INK_WIDTH" -le 31 ] || fail "the cell's text is $INK_WIDTH px wide, not one digit's (5)"
note "ok: the cell shows one digit ($INK_WIDTH px)"
expect_screen 'Введите x: 05'

click Next
wait_state 'row=6 cell=read enabled=Next,Stop,Pause' 3 "at the if statement"
click Next
wait_state 'row=9 cell=read enabled=Next,Stop,Pause' 3 "5 is not two-digit"
echo "PASS: the prompt comes back until a number is accepted"
