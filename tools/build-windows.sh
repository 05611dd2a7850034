#!/usr/bin/env bash
# Cross-builds the Windows program and its packages in build-windows/ (or
# the folder given):
#   if-lesson.exe                         static, imports only Windows' own DLLs
#   if-lesson-<version>-x64.msi           the installer
#   if-lesson-<version>-windows-x64.zip   to run without installing
# Installs the cross compiler, wixl, msitools and zip when they are missing.
# Test them with: (cd build-windows && ctest -L windows --output-on-failure)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
./tools/setup.sh windows-build
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DIFLESSON_BACKEND=win32 -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)"
version=$(sed -n 's/^project(if-lesson VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for f in if-lesson.exe "if-lesson-$version-x64.msi" "if-lesson-$version-windows-x64.zip"; do
    [ -f "$build/$f" ] || { echo "$build/$f was not built" >&2; exit 1; }
    echo "$build/$f"
done
