#!/usr/bin/env bash
# Installs what is missing, builds, and opens the lesson window.
set -euo pipefail
here="$(dirname "$0")"
"$here/setup.sh"
"$here/build.sh"
exec "$here/../build/if-lesson"
