#!/usr/bin/env bash
# The focus on a button that goes disabled under it: Tab, Tab reach Start and
# Space presses it. Start, now disabled, leaves the focus with the window
# itself, so Tab starts again from the first control: the tabs, the screen,
# then Next, the first enabled button, which Space presses. Had the focus
# stayed on Start or moved on among the buttons, the third Tab would land on
# a later button.
#   keyboard_focus.sh path/to/if-lesson
. "$(dirname "$0")/lib.sh"

start_desktop
start_app

running='enabled=Next,Stop,Pause'

expect_state 'row=none cell=idle enabled=Start,Auto' "at start"
# The tabs have the focus at start; then come the screen and Start.
xdotool key Tab Tab space || fail "could not press Tab, Tab, Space"
wait_state "row=4 cell=idle $running" 3 "after Tab, Tab, Space"
note "ok: Tab, Tab, Space pressed Start"

xdotool key Tab Tab Tab space || fail "could not press Tab, Tab, Tab, Space"
for i in $(seq 100); do
    prompt_visible && break
    sleep 0.03
done
prompt_visible || fail "Tab, Tab, Tab, Space did not press Next: no prompt, and $(state)"
expect_state "row=5 cell=idle $running" "Next pressed, the prompt open"
note "ok: after Start went disabled, Tab started again from the tabs"
echo "PASS: a disabled button hands the focus to the window"
