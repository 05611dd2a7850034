#!/usr/bin/env bash
# Runs a command while a screen reader runs: on the private session bus this
# is started on (dbus-run-session), the accessibility bus is told a screen
# reader is on, and Orca itself runs on $DISPLAY, its speech server with a
# voice (tools/setup.sh screen-reader installs both). Without Orca, or when
# it does not stay up, says so and runs nothing.
#   dbus-run-session -- bench/with-screen-reader.sh COMMAND...
set -uo pipefail
command -v orca >/dev/null || { echo "orca is not installed (tools/setup.sh screen-reader)" >&2; exit 1; }
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' >/dev/null ||
    { echo "the accessibility bus did not answer" >&2; exit 1; }
. "$(dirname "$0")/../tools/screen-reader/speech.sh"
home=$(mktemp -d)
speech_home "$home"
HOME="$home" XDG_CONFIG_HOME="$home/.config" orca >/dev/null 2>&1 &
orca=$!
sleep 4   # until it has registered its listeners
if ! kill -0 "$orca" 2>/dev/null; then
    speech_stop "$home" "${XDG_RUNTIME_DIR:-$home}"
    rm -rf "$home"
    echo "Orca did not stay up" >&2
    exit 1
fi
"$@"
status=$?
if [ -n "$orca" ]; then
    # Orca can sit out a polite request to stop.
    kill "$orca" 2>/dev/null
    for _ in $(seq 30); do kill -0 "$orca" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$orca" 2>/dev/null
    wait "$orca" 2>/dev/null
fi
speech_stop "$home" "${XDG_RUNTIME_DIR:-$home}"
rm -rf "$home"
exit "$status"
