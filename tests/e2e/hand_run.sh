#!/usr/bin/env bash
# A run by hand with the number given: every statement's highlighted row, the
# memory cell, the row colours and the screen, then the window at rest again
# and (with "again") a second run that starts afresh and is stopped.
#   hand_run.sh path/to/if-lesson NUMBER [again]
. "$(dirname "$0")/lib.sh"
number=${1:?usage: hand_run.sh path/to/if-lesson NUMBER [again]}
again=${2:-}

if [ "$number" -ge 10 ] && [ "$number" -lt 100 ]; then
    branch_row=7 branch_line='Двузначное число' if_ink=green
else
    branch_row=9 branch_line='Не двузначное число' if_ink=maroon
fi
digits=${#number}   # NUMBER is 0 or more, written without leading zeros

start_desktop
start_app

at_rest='row=none cell=idle enabled=Start,Auto'
running='enabled=Next,Stop,Pause'
all_black='black black black black black black black black black black'

expect_state "$at_rest" "at start"
[ "$(listing_ink)" = "$all_black" ] || fail "the listing is not all black at start: $(listing_ink)"
cell_ink idle
idle_width=$INK_WIDTH

click Start
wait_state "row=4 cell=idle $running" 3 "after Start"
note "ok: Start -> row 4"
expect_screen 'Введите x: '

click Next
wait_prompt 3
note "ok: Next -> the prompt opened"
expect_state "row=5 cell=idle $running" "while the prompt is open"
answer "$number"
wait_prompt_closed "$PROMPT" || fail "the prompt stayed open after $number and Enter"
wait_state "row=5 cell=written $running" 3 "after answering $number"
note "ok: $number accepted, the cell is written"
cell_ink written
written_width=$INK_WIDTH
diff=$(ink_difference idle written)
[ "$diff" -gt 100 ] || fail "the cell still shows its idle text after $number was read (ink differs in $diff pixels)"
# Digits are about 21 px wide in the cell's face.
min=$((digits * 21 - 12)) max=$((digits * 21 + 10))
[ "$written_width" -ge "$min" ] && [ "$written_width" -le "$max" ] \
    || fail "the cell's text is $written_width px wide, not that of $digits digit(s) ($min..$max px)"
note "ok: the cell's text is $written_width px wide ($digits digit(s); '?!' was $idle_width px)"
expect_screen "Введите x: $number"
prompt_visible && fail "a prompt is open after the number was accepted"

click Next
wait_state "row=6 cell=read $running" 3 "at the if statement"
note "ok: Next -> row 6, the cell is read"
cell_ink read
diff=$(ink_difference written read)
[ "$diff" -le 20 ] || fail "the cell's text changed when x was read (ink differs in $diff pixels)"
expected_ink="black black black black black $if_ink green maroon maroon black"
[ "$(listing_ink)" = "$expected_ink" ] || fail "row colours at the if: '$(listing_ink)', expected '$expected_ink'"
note "ok: row colours $expected_ink"

click Next
wait_state "row=$branch_row cell=read $running" 3 "at the branch"
note "ok: Next -> row $branch_row"
[ "$(listing_ink)" = "$expected_ink" ] || fail "row colours at the branch: '$(listing_ink)', expected '$expected_ink'"
expect_screen "Введите x: $number
$branch_line"

click Next
wait_state "$at_rest" 3 "at the end"
note "ok: Next -> the end, the window is at rest"
cell_ink end
diff=$(ink_difference idle end)
[ "$diff" -le 5 ] || fail "the cell does not show '?!' again at the end (ink differs in $diff pixels)"
[ "$(listing_ink)" = "$all_black" ] || fail "the listing is not all black at the end: $(listing_ink)"
note "ok: the cell shows '?!' again, the listing is black"
expect_screen "Введите x: $number
$branch_line
Программа закончена..."

if [ "$again" = again ]; then
    # A second run clears the screen first; Stop ends it at once.
    click Start
    wait_state "row=4 cell=idle $running" 3 "after Start again"
    [ "$(listing_ink)" = "$all_black" ] || fail "the listing is not all black in the second run: $(listing_ink)"
    expect_screen 'Введите x: '
    click Stop
    wait_state "$at_rest" 3 "after Stop"
    expect_screen 'Введите x: 
Программа закончена...'
fi
app_running || fail "the program ended by itself"
echo "PASS: hand run with $number"
