#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Widget tests draw
# offscreen; those that need a real window get a private X server.
set -euo pipefail
here="$(dirname "$0")"
"$here/setup.sh"
"$here/build.sh"
cd "$here/../build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 300
