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
note "ok: 'abc' is offered again, selected"

xdotool key Escape || fail "could not press Esc"
expect_prompt_again "after Esc"

# The Cancel button is the right one of the two at the prompt's bottom right.
set -- $(window_geometry "$PROMPT")
xdotool mousemove --window "$PROMPT" $(($3 - 50)) $(($4 - 25)) click 1 || fail "could not click Cancel"
expect_prompt_again "after Cancel"

press_alt_f4
expect_prompt_again "after closing the prompt (Alt+F4)"

answer -32001
expect_prompt_again "after -32001"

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
