#!/usr/bin/env bash
# Installs what building and drawing the lesson needs, builds the program
# alone in build/ and opens its window; arguments go to the program.
# tools/test.sh installs and builds the rest.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
"$here/setup.sh" window
# A new build folder leaves the tests out (they need doctest) and the debug
# information, which takes a third of the compile time; one that
# tools/build.sh or tools/test.sh configured keeps both.
fresh=()
[ -f "$root/build/CMakeCache.txt" ] || fresh=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF)
cmake -S "$root" -B "$root/build" "${fresh[@]}" >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target if-lesson
exec "$root/build/if-lesson" "$@"
