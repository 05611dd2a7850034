# shellcheck shell=bash
# Sourced by the scripts that run Orca (tools/screen-reader-transcript.sh,
# tools/screen-reader-transcript-web.sh, bench/with-screen-reader.sh): a voice for the speech server Orca starts,
# and the end of that server, which outlives Orca.

# speech_home DIR: DIR, to be the session's HOME, gets the server's settings.
speech_home() {
    mkdir -p "$1/.config/speech-dispatcher"
    cp "$(dirname "${BASH_SOURCE[0]}")/speechd.conf" "$1/.config/speech-dispatcher/speechd.conf"
}

# speech_session DIR: a private X server (its pid in `xvfb`) and a home and
# runtime folder under DIR, so that Orca starts a speech server with these
# settings rather than finding the desktop's; then the bus told that a screen
# reader is on. Calls `fail` when the server or the bus does not answer.
speech_session() {
    local work=$1 property
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do grep -q . "$work/display" && break; sleep 0.1; done
    grep -q . "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    speech_home "$HOME"
    # A browser offers its accessibility tree only where the bus says so.
    for property in IsEnabled ScreenReaderEnabled; do
        gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
            --method org.freedesktop.DBus.Properties.Set org.a11y.Status "$property" '<true>' >/dev/null ||
            fail "the accessibility bus did not answer"
    done
}

# speech_stop DIR...: stops the server whose pid file is under one of DIR
# (HOME's cache or XDG_RUNTIME_DIR), and its voice modules.
speech_stop() {
    local file pid children
    while IFS= read -r file; do
        pid=$(cat "$file" 2>/dev/null) && [ -n "$pid" ] || continue
        children=$(ps -o pid= --ppid "$pid" 2>/dev/null)
        # shellcheck disable=SC2086 # one word per process
        kill $pid $children 2>/dev/null
        sleep 0.5
        # shellcheck disable=SC2086
        kill -KILL $pid $children 2>/dev/null
    done < <(find "$@" -name speech-dispatcher.pid 2>/dev/null)
    return 0
}

# speech_alone COMMAND...: COMMAND once no other screen-reader session of
# these scripts runs for this user. Orca runs once per user, and two sessions
# started side by side (two test suites at once) each found none running and
# broke one another's; the one that comes second waits for the lock, up to
# 120 s, and the command's own time limit starts only then. Ends with 75
# when the lock did not come.
speech_alone() {
    flock -w 120 -E 75 "${TMPDIR:-/tmp}/if-lesson-screen-reader-$(id -u).lock" "$@"
}
