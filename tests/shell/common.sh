# What every shell test shares, sourced by tests/win32/lib.sh and
# tests/e2e/lib.sh (the outside-in tests under Wine source both): the
# outcome (0 passed, 1 failed, 77 skipped), the log lines, and one exit
# handler that stops everything a test started. Sourced, not run; a second
# source is a no-op, so both libraries may source it.

[ -z "${TEST_COMMON_SOURCED:-}" ] || return 0
TEST_COMMON_SOURCED=1

set -u -o pipefail

TEST_LOGS=()      # files fail() shows when not empty: the program's output
TEST_NEED_WHY=    # what need_tools adds to its SKIP line, after a comma
TEST_AT_EXIT=()   # cleanup steps, run at exit in the order added
TEST_TMP_DIRS=()  # removed at exit, after the cleanup steps

skip() { echo "SKIP: $*"; exit 77; }

# The whole program output, not its tail: its first lines usually say why.
fail() {
    local log
    echo "FAIL: $*"
    for log in "${TEST_LOGS[@]}"; do
        if [ -s "$log" ]; then
            echo "--- program output:"; cat "$log"
        fi
    done
    exit 1
}

# Milliseconds on the wall clock.
now_ms() { date +%s%3N; }
TEST_T0=$(now_ms)

# A line of the test's log, with the seconds since the test began.
note() {
    local t=$(($(now_ms) - TEST_T0))
    printf '  %3d.%d s  %s\n' $((t / 1000)) $((t % 1000 / 100)) "$*"
}

need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || skip "'$tool' is not installed${TEST_NEED_WHY:+, $TEST_NEED_WHY}"
    done
}

# test_tmp VAR NAME: a fresh temporary folder named after NAME in VAR,
# removed at exit.
test_tmp() {
    local dir
    dir=$(mktemp -d -t "$2.XXXXXX") || { echo "FAIL: no temporary directory"; exit 1; }
    printf -v "$1" '%s' "$dir"
    TEST_TMP_DIRS+=("$dir")
}

# ------------------------------------------------------------ processes

# Waits up to 3 s for a process that was told to stop, then kills it hard.
reap() {
    local pid=$1 i
    for i in $(seq 30); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# Tells every process given to stop, then reaps each: they end side by side.
stop_processes() {
    local pid
    for pid in "$@"; do kill "$pid" 2>/dev/null; done
    for pid in "$@"; do reap "$pid"; done
    return 0
}

# wait_exit PID_VAR STATUS_VAR SECONDS: waits up to SECONDS for the process
# in PID_VAR to end; STATUS_VAR gets its status and PID_VAR is emptied, so
# that the exit handler does not signal a number the system may give again.
wait_exit() {
    local -n wait_pid=$1 wait_status=$2
    local i
    for i in $(seq $(($3 * 20))); do
        if ! kill -0 "$wait_pid" 2>/dev/null; then
            wait "$wait_pid"
            wait_status=$?
            wait_pid=
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# Starts openbox on DISPLAY and waits up to 10 s for it to manage the screen;
# PID_VAR gets its process. Fails when it does not come up.
#   start_openbox PID_VAR LOG
start_openbox() {
    local i
    openbox --sm-disable >"$2" 2>&1 &
    printf -v "$1" '%s' $!
    for i in $(seq 100); do
        # Not grep -q: leaving early could end xprop with SIGPIPE, which
        # pipefail would count as not found.
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null && return 0
        kill -0 "${!1}" 2>/dev/null || break
        sleep 0.1
    done
    cat "$2"
    fail "openbox did not start on $DISPLAY"
}

# at_exit FUNCTION: a cleanup step. Steps run in the order added, so the
# library sourced first stops its processes first: the outside-in tests under
# Wine source the Windows one before their own, and Wine's processes end
# while their X server is still there.
at_exit() { TEST_AT_EXIT+=("$1"); }

test_exit() {
    local step
    for step in "${TEST_AT_EXIT[@]}"; do "$step"; done
    rm -rf "${TEST_TMP_DIRS[@]}"
}
trap test_exit EXIT
trap 'exit 1' INT TERM HUP
