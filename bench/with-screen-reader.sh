#!/usr/bin/env bash
# Runs a command while a screen reader runs: on the private session bus this
# is started on (dbus-run-session), the accessibility bus is told a screen
# reader is on, and Orca itself runs on $DISPLAY when it is installed.
#   dbus-run-session -- bench/with-screen-reader.sh COMMAND...
set -uo pipefail
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' >/dev/null || exit 1
home=$(mktemp -d)
orca=
if command -v orca >/dev/null; then
    HOME="$home" orca >/dev/null 2>&1 &
    orca=$!
    sleep 4   # until it has registered its listeners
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
rm -rf "$home"
exit "$status"
