#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything in build/:
# the lesson, its tools and its tests.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
"$here/setup.sh" window test-build
# Tests and debug information on: tools/run.sh configures a new folder
# without either.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"
