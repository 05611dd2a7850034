#!/usr/bin/env bash
# Closing the window in the middle of a run ends the program at once with
# status 0 — but not while the prompt for x is open: the window is blocked
# then, and the run goes on once x is given.
#   close_window.sh path/to/if-lesson hand|auto|prompt
#     hand    a run by hand at the if statement, closed with the close box
#     auto    an automatic run waiting for its second statement, Alt+F4
#     prompt  the close box while the prompt is open, then after it
. "$(dirname "$0")/lib.sh"
mode=${1:?usage: close_window.sh path/to/if-lesson hand|auto|prompt}

start_desktop
if [ "$mode" = auto ]; then
    # The longest pace there is: the second statement opens the prompt, and
    # Alt+F4 must come while the run still waits for it, however slowly a
    # busy machine runs the test's own steps.
    start_app --pace 10000
else
    start_app
fi

# Closes the window with `how` and expects the program gone within 10 s.
expect_exit_after() {
    local how=$1 started
    started=$(now_ms)
    $how
    wait_app_exit 10 || fail "the program still runs 10 s after the window was closed ($how)"
    [ "$E2E_APP_STATUS" -eq 0 ] || fail "the program ended with status $E2E_APP_STATUS after the window was closed"
    note "ok: the program ended with status 0, $(($(now_ms) - started)) ms after $how"
}

case $mode in
hand)
    click Start
    wait_state 'row=4 cell=idle enabled=Next,Stop,Pause' 3 "after Start"
    click Next
    wait_prompt 3
    answer 42
    wait_prompt_closed "$PROMPT" || fail "the prompt stayed open after 42 and Enter"
    click Next
    wait_state 'row=6 cell=read enabled=Next,Stop,Pause' 3 "at the if statement"
    expect_exit_after click_close_box
    ;;
auto)
    clicked=$(now_ms)
    click Auto
    wait_state 'row=4 cell=idle enabled=Stop,Pause' 3 "after Auto"
    wait_focus "$WID" || fail "the window does not have the keyboard focus"
    ! prompt_visible || fail "the prompt opened before Alt+F4"
    note "Alt+F4 $(($(now_ms) - clicked)) ms after Auto"
    expect_exit_after press_alt_f4
    ;;
prompt)
    click Start
    wait_state 'row=4 cell=idle enabled=Next,Stop,Pause' 3 "after Start"
    click Next
    wait_prompt 3
    click_close_box
    sleep 1.5
    app_running || fail "the program ended while the prompt was open"
    prompt_visible || fail "the prompt went away when the window's close box was clicked"
    expect_state 'row=5 cell=idle enabled=Next,Stop,Pause' "the close box while the prompt is open"
    if [ "$E2E_WINE" = 1 ]; then
        # Windows keeps the lesson window disabled while its dialog is open.
        IFS=$'\t' read -r _ _ _ _ _ _ _ enabled _ < <(wine_top "$E2E_TITLE")
        [ "${enabled:-}" = 0 ] || fail "the lesson window is enabled while the prompt is open"
        note "ok: the lesson window is disabled"
    fi
    wait_focus "$(prompt_windows | head -n 1)" || fail "the prompt lost the keyboard focus"
    PROMPT=$(prompt_windows | head -n 1)
    answer 42
    wait_prompt_closed "$PROMPT" || fail "the prompt stayed open after 42 and Enter"
    wait_state 'row=5 cell=written enabled=Next,Stop,Pause' 3 "after 42"
    note "ok: the run went on after the prompt"
    expect_steady 'row=5 cell=written enabled=Next,Stop,Pause' 0.5 "the earlier close box has no late effect"
    expect_exit_after click_close_box
    ;;
*)
    fail "no mode '$mode'"
    ;;
esac
echo "PASS: closing the window ($mode)"
