#!/usr/bin/env bash
# Pause switches a run between hand and automatic stepping; Stop abandons a
# run at once, and no statement follows it.
#   pause_stop.sh path/to/if-lesson
. "$(dirname "$0")/lib.sh"

start_desktop
start_app

at_rest='row=none cell=idle enabled=Start,Auto'
by_hand='enabled=Next,Stop,Pause'
automatic='enabled=Stop,Pause'

click Start
wait_state "row=4 cell=idle $by_hand" 3 "after Start"

# Pause in hand stepping: Next goes, the next statement comes a second later.
paused_at=$(now_ms)
click Pause
wait_state "row=4 cell=idle $automatic" 3 "after Pause"
note "ok: Pause -> automatic, Next disabled"
wait_prompt 4
delay=$(($(now_ms) - paused_at))
[ "$delay" -ge 800 ] || fail "the prompt opened ${delay} ms after Pause; the next statement is due a second later"
[ "$delay" -le 2500 ] || fail "the prompt opened only ${delay} ms after Pause"
note "ok: the prompt opened ${delay} ms after Pause"
expect_state "row=5 cell=idle $automatic" "while the prompt is open"
answer 42
wait_prompt_closed "$PROMPT" || fail "the prompt stayed open after 42 and Enter"
answered_at=$(now_ms)

# Pause again, within the second before the if statement: hand stepping.
click Pause
clicked=$(($(now_ms) - answered_at))
wait_state "row=5 cell=written $by_hand" 3 "after Pause again (clicked ${clicked} ms after the prompt closed)"
note "ok: Pause -> hand stepping, Next enabled (clicked ${clicked} ms after the prompt closed)"
expect_steady "row=5 cell=written $by_hand" 1.3 "hand stepping waits"
click Next
wait_state "row=6 cell=read $by_hand" 3 "Next in hand stepping"
note "ok: Next -> row 6"

# And automatic once more, until Stop.
click Pause
wait_state "row=6 cell=read $automatic" 3 "after the third Pause"
wait_state "row=7 cell=read $automatic" 3 "a second after the third Pause"
note "ok: Pause -> automatic, row 7 followed"
click Stop
wait_state "$at_rest" 3 "after Stop in automatic stepping"
note "ok: Stop -> at rest"
expect_steady "$at_rest" 1.3 "after Stop"
expect_screen 'Введите x: 42
Двузначное число
Программа закончена...'

# Stop right after Auto: the waiting statement never comes.
click Auto
wait_state "row=4 cell=idle $automatic" 3 "after Auto"
click Stop
wait_state "$at_rest" 3 "after Stop at the first statement"
expect_steady "$at_rest" 1.3 "after Stop at the first statement"
expect_screen 'Введите x: 
Программа закончена...'
app_running || fail "the program ended by itself"
echo "PASS: Pause and Stop"
