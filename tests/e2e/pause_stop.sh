#!/usr/bin/env bash
# Pause switches a run between hand and automatic stepping; Stop abandons a
# run at once, and no statement follows it.
#   pause_stop.sh path/to/if-lesson
#
# The automatic run goes at a pace of 5 s: each Pause and Stop must come
# before the next statement does, however slowly a busy machine runs the
# test's own steps (longer than the 3 s that every wait here allows), and
# each check that nothing follows lasts longer than a pace.
. "$(dirname "$0")/lib.sh"

pace=5000
pace_s=$((pace / 1000))
steady=$(awk -v p="$pace" 'BEGIN {print (p + 300) / 1000}')

start_desktop
start_app --pace "$pace"

at_rest='row=none cell=idle enabled=Start,Auto'
by_hand='enabled=Next,Stop,Pause'
automatic='enabled=Stop,Pause'

click Start
wait_state "row=4 cell=idle $by_hand" 3 "after Start"

# Pause in hand stepping: Next goes, the next statement comes a pace later.
paused_at=$(now_ms)
click Pause
wait_state "row=4 cell=idle $automatic" 3 "after Pause"
note "ok: Pause -> automatic, Next disabled"
wait_prompt $((pace_s + 3))
delay=$(($(now_ms) - paused_at))
[ "$delay" -ge $((pace * 8 / 10)) ] || fail "the prompt opened ${delay} ms after Pause; the next statement is due ${pace} ms later"
note "ok: the prompt opened ${delay} ms after Pause"
expect_state "row=5 cell=idle $automatic" "while the prompt is open"
answer 42
wait_prompt_closed "$PROMPT" || fail "the prompt stayed open after 42 and Enter"
answered_at=$(now_ms)

# Pause again, within the pace before the if statement: hand stepping.
click Pause
clicked=$(($(now_ms) - answered_at))
wait_state "row=5 cell=written $by_hand" 3 "after Pause again (clicked ${clicked} ms after the prompt closed)"
note "ok: Pause -> hand stepping, Next enabled (clicked ${clicked} ms after the prompt closed)"
expect_steady "row=5 cell=written $by_hand" "$steady" "hand stepping waits"
click Next
wait_state "row=6 cell=read $by_hand" 3 "Next in hand stepping"
note "ok: Next -> row 6"

# And automatic once more, until Stop.
click Pause
wait_state "row=6 cell=read $automatic" 3 "after the third Pause"
wait_state "row=7 cell=read $automatic" $((pace_s + 3)) "a pace after the third Pause"
note "ok: Pause -> automatic, row 7 followed"
click Stop
wait_state "$at_rest" 3 "after Stop in automatic stepping"
note "ok: Stop -> at rest"
expect_steady "$at_rest" "$steady" "after Stop"
expect_screen 'Введите x: 42
Двузначное число
Программа закончена...'

# Stop right after Auto: the waiting statement never comes.
clicked=$(now_ms)
click Auto
wait_state "row=4 cell=idle $automatic" 3 "after Auto"
note "Stop $(($(now_ms) - clicked)) ms after Auto"
click Stop
wait_state "$at_rest" 3 "after Stop at the first statement"
expect_steady "$at_rest" "$steady" "after Stop at the first statement"
expect_screen 'Введите x: 
Программа закончена...'
app_running || fail "the program ended by itself"
echo "PASS: Pause and Stop"
