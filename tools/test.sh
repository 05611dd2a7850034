#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Widget tests draw
# offscreen; those that need a real window get a private X server. Then the
# Windows build and its tests under Wine, and the browser build and its tests
# in headless Chromium.
# Then the same suite once more in build-asan/, built with AddressSanitizer and
# UndefinedBehaviorSanitizer and with LeakSanitizer watching every test; a
# whole lesson checked for leaks on the X server; a bounded fuzz run of the
# number conversion in build-fuzz/ (clang, libFuzzer). Stops at the first error.
# Each stage first installs what it needs (tools/setup.sh names it).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
jobs="$(nproc)"
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")

stage() { # name, command...
    local name=$1 start=$SECONDS
    shift
    echo "== $name"
    "$@"
    echo "== $name: $((SECONDS - start)) s"
}

normal() {
    "$here/setup.sh" linux-tests
    "$here/build.sh"
    (cd "$root/build" && "${xvfb[@]}" ctest --output-on-failure --timeout 300)
}

# The Windows program, cross-built in build-windows/ with its installer and
# zip, and its suite under Wine: the lesson through the layer's interface,
# the executable's imports and resources, the installer and the zip, and the
# window worked from outside.
windows() {
    "$here/setup.sh" windows-build wine
    "$here/build-windows.sh" >/dev/null
    (cd "$root/build-windows" && ctest --output-on-failure --timeout 600 -j "$jobs")
}

# The page for browsers, built with emscripten in build-web/, and its suite
# in headless Chromium: the lesson through the layer's interface, and the
# page worked from outside through its accessibility tree and its pixels.
web() {
    "$here/setup.sh" web-build chromium
    "$here/build-web.sh" >/dev/null
    (cd "$root/build-web" && ctest --output-on-failure --timeout 600)
}

# Sanitizer reports end the test that made them; the toolkit's own one-time
# allocations that LeakSanitizer would report are listed, with reasons, in
# tools/sanitize/lsan.supp.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$root/tools/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# -O1 with line tables only: half the compile time of -O2 -g, and the reports
# still name file and line.
sanitized() {
    "$here/setup.sh" linux-tests sanitizers
    cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DIFLESSON_SANITIZE=ON >/dev/null
    cmake --build "$root/build-asan" --parallel "$jobs"
    (cd "$root/build-asan" && "${xvfb[@]}" ctest --output-on-failure --timeout 600)
}

# ctest ran the lesson offscreen; here the same on the X server, where the
# toolkit also loads its X and D-Bus parts.
leaks() {
    "$here/setup.sh" x-desktop
    QT_QPA_PLATFORM=xcb "${xvfb[@]}" "$root/build-asan/tests/qt/tst_leakrun"
}

# The random play once more with a screen reader listening on a private bus:
# every control's accessible interface is made, read and destroyed with its
# window, and every change is sent to the bus.
accessible() {
    "$here/setup.sh" x-desktop accessibility
    dbus-run-session -- bash -c '
        gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
            --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled "<true>" >/dev/null ||
            { echo "the accessibility bus did not answer: no screen reader could listen" >&2; exit 1; }
        exec "$@"' accessible "${xvfb[@]}" env QT_QPA_PLATFORM=xcb RANDOMPLAY_ACCESSIBLE=bus RANDOMPLAY_SEQUENCES=60 \
        "$root/build-asan/tests/qt/tst_randomplay" play
}

fuzzing() {
    "$here/setup.sh" window sanitizers
    cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DIFLESSON_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$root/build-fuzz" --parallel "$jobs" --target fuzz_strtointdef
    "$here/check-fuzz.sh" "$root/build-fuzz/fuzz/fuzz_strtointdef" 30
}

total=$SECONDS
stage "build and test" normal
stage "Windows build and test under Wine" windows
stage "browser build and test in Chromium" web
stage "sanitizer build and test" sanitized
stage "leak check of a whole lesson on X" leaks
stage "random play read by a screen reader, sanitized" accessible
stage "fuzzing StrToIntDef" fuzzing
echo "== all stages: $((SECONDS - total)) s"
