#!/usr/bin/env bash
# The pace of an automatic run, measured from outside: the first statement at
# once, then one statement a second; the time the prompt is open does not
# count. Then Pause in a run by hand: the next statement a second after Next
# is disabled. The listing rows, the memory cell and Next's picture are
# polled about every 20 ms. With a pace given, the program runs with
# --pace PACE and every one second above is PACE ms instead.
#   auto_pace.sh path/to/if-lesson [PACE]
. "$(dirname "$0")/lib.sh"

pace=${1:-1000}
tolerance=150   # ms either side of the pace

start_desktop
if [ -n "${1:-}" ]; then start_app --pace "$pace"; else start_app; fi

points=()
for n in {1..10}; do points+=("470,$((66 + 29 * (n - 1)))"); done
points+=(635,130 100,516)   # the cell; a dark pixel of Next's picture
"$E2E_PYTHON" -I -S "$E2E_HERE/xlook.py" --watch "$WID" 60 "${points[@]}" \
    >"$E2E_TMP/watch.log" 2>"$E2E_TMP/watch.err" &
watcher=$!
E2E_PIDS+=("$watcher")
for i in $(seq 100); do
    [ -s "$E2E_TMP/watch.log" ] && break
    kill -0 "$watcher" 2>/dev/null || break
    sleep 0.05
done
[ -s "$E2E_TMP/watch.log" ] || fail "the pixel watcher did not start: $(cat "$E2E_TMP/watch.err")"

clicked=$(now_ms)
click Auto
wait_prompt 4
note "ok: the prompt opened"
sleep 1.5   # a pupil thinking; the pace must not count this
answer 42
wait_prompt_closed "$PROMPT" || fail "the prompt stayed open after 42 and Enter"
wait_state 'row=none cell=idle enabled=Start,Auto' 6 "at the end of the automatic run"
note "ok: the run ended, the window is at rest"

# Pause in a run by hand.
click Start
wait_state 'row=4 cell=idle enabled=Next,Stop,Pause' 3 "after Start"
paused=$(now_ms)
click Pause
wait_prompt 4
answer 7
wait_prompt_closed "$PROMPT" || fail "the prompt stayed open after 7 and Enter"
click Stop
wait_state 'row=none cell=idle enabled=Start,Auto' 3 "after Stop"
sleep 0.2
kill "$watcher" 2>/dev/null
wait "$watcher" 2>/dev/null

# The first time each thing showed, from the watcher's log: events of the
# automatic run, then those after the Pause click. Each came after the poll
# before it (since[...]) and by the poll that saw it (first[...]).
declare -A first=() since=()
stats=
while read -r t before rest; do
    if [ "$t" = '#' ]; then stats="$before $rest"; continue; fi
    colours=($rest)
    [ "${#colours[@]}" -eq 12 ] || continue
    lit=none
    for n in {1..10}; do
        [ "${colours[n - 1]}" = 255,255,0 ] && { lit=$n; break; }
    done
    cell=${colours[10]} next=${colours[11]}
    if [ "$t" -lt "$paused" ]; then
        event=
        case $lit in
            4 | 5 | 6 | 7 | 9) event=row$lit ;;
        esac
        [ -n "$event" ] && [ -z "${first[$event]:-}" ] && { first[$event]=$t; since[$event]=$before; }
        [ "$cell" = 255,255,0 ] && [ -z "${first[written]:-}" ] && { first[written]=$t; since[written]=$before; }
        if [ "$lit" = none ] && [ "$cell" = "$E2E_IDLE_CELL" ] && [ -n "${first[row7]:-}" ] && [ -z "${first[end]:-}" ]; then
            first[end]=$t since[end]=$before
        fi
    else
        [ "$lit" = 4 ] && [ "$next" != 64,64,64 ] && [ -z "${first[next_off]:-}" ] && { first[next_off]=$t; since[next_off]=$before; }
        [ "$lit" = 5 ] && [ -z "${first[paused_row5]:-}" ] && { first[paused_row5]=$t; since[paused_row5]=$before; }
    fi
done <"$E2E_TMP/watch.log"
note "watcher: ${stats:-no summary}"
for event in row4 row5 written row6 row7 end next_off paused_row5; do
    [ -n "${first[$event]:-}" ] || { sed 's/^/    /' "$E2E_TMP/watch.log"; fail "the watcher never saw $event"; }
done
[ -z "${first[row9]:-}" ] || fail "row 9 was highlighted in a run with 42"

# An interval is known between its shortest and its longest: from the one
# change's last poll to the other's poll before, and from the poll before to
# the last poll. It is wrong when all of that lies outside the tolerance; a
# watcher that a busy machine keeps from polling widens it, and a fault
# still shows whenever the polls come close.
failed=
interval() {   # name from to
    local ms=$((first[$3] - first[$2])) shortest=$((since[$3] - first[$2])) longest=$((first[$3] - since[$2]))
    if [ "$longest" -ge $((pace - tolerance)) ] && [ "$shortest" -le $((pace + tolerance)) ]; then
        note "ok: $1: $ms ms (between $shortest and $longest)"
    else
        note "WRONG: $1: $ms ms (between $shortest and $longest), not $pace ± $tolerance ms"
        failed=1
    fi
}
at_once=$((first[row4] - clicked))
note "Auto click -> write (row 4): $at_once ms (from before the click was sent; after $((since[row4] - clicked)) ms)"
[ "$((since[row4] - clicked))" -le 700 ] || failed=1
interval "write -> readln (row 4 -> 5)" row4 row5
thinking=$((first[written] - first[row5]))
note "readln waited for the answer: $thinking ms (at most $((first[written] - since[row5])) ms)"
[ "$((first[written] - since[row5]))" -ge 1500 ] \
    || fail "x was written $thinking ms after the prompt opened, yet the answer came 1.5 s later"
interval "answer -> if (cell written -> row 6)" written row6
interval "if -> then (row 6 -> 7)" row6 row7
interval "then -> end (row 7 -> at rest)" row7 end
interval "Pause by hand -> readln (Next disabled -> row 5)" next_off paused_row5
[ -z "$failed" ] || fail "the automatic run does not keep to one statement every $pace ms"
echo "PASS: one statement every $pace ms"
