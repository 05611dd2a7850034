#!/usr/bin/env bash
# The lesson through a screen reader's eyes: screen_reader.py on a private
# session bus of its own, with the desktop's accessibility bus on it.
#   screen_reader.sh path/to/if-lesson [--dump DIR]
set -u
here=$(cd "$(dirname "$0")" && pwd)
for tool in dbus-run-session gdbus Xvfb; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: the accessibility bus (at-spi2-core) is not installed"; exit 77; }
# The client library is Debian's, for Debian's own interpreter.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
exec timeout 150 dbus-run-session -- "$python" "$here/screen_reader.py" "$@"
