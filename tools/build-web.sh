#!/usr/bin/env bash
# Builds the lesson for browsers in build-web/ (or the folder given):
#   if-lesson.html                 one file that fetches nothing: open it, or
#                                  put it on any web server
#   if-lesson-<version>-web.zip    that file, the README and the copyright
# Installs emscripten when it is missing.
# Test them with: (cd build-web && ctest --output-on-failure)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
./tools/setup.sh web-build
# Debian's emscripten runs its tools in the machine's node, which looks for
# Debian's JavaScript modules only where this says.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
toolchain=$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DIFLESSON_BACKEND=web \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)"
version=$(sed -n 's/^project(if-lesson VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for f in if-lesson.html "if-lesson-$version-web.zip"; do
    [ -f "$build/$f" ] || { echo "$build/$f was not built" >&2; exit 1; }
    echo "$build/$f"
done
