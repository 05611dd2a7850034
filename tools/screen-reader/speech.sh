# shellcheck shell=bash
# Sourced by the scripts that run Orca (tools/screen-reader-transcript.sh,
# tools/screen-reader-transcript-web.sh, bench/with-screen-reader.sh): a voice for the speech server Orca starts,
# and the end of that server, which outlives Orca.

# speech_home DIR: DIR, to be the session's HOME, gets the server's settings.
speech_home() {
    mkdir -p "$1/.config/speech-dispatcher"
    cp "$(dirname "${BASH_SOURCE[0]}")/speechd.conf" "$1/.config/speech-dispatcher/speechd.conf"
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
