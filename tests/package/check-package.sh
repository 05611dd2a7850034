#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks it from the outside.
#   check-package.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack could not build the package"; }
deb=$(find "$work/out" -maxdepth 1 -name 'if-lesson_*.deb' | head -n 1)
[ -n "$deb" ] || fail "no package was written"

info=$(dpkg-deb -I "$deb")
field() { printf '%s\n' "$info" | sed -n "s/^ $1: //p"; }
[ "$(field Package)" = if-lesson ] || fail "package name: $(field Package)"
[ "$(field Version)" = 1.0.0 ] || fail "version: $(field Version)"
[ "$(field Section)" = education ] || fail "section: $(field Section)"
[ -n "$(field Description)" ] || fail "no description"
depends=$(field Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    printf '%s' "$depends" | grep -q "\b$lib\b" || fail "Depends lacks $lib: $depends"
done

expected="./usr/bin/if-lesson
./usr/share/applications/io.github.iflesson.if_lesson.desktop
./usr/share/icons/hicolor/16x16/apps/if-lesson.png
./usr/share/icons/hicolor/24x24/apps/if-lesson.png
./usr/share/icons/hicolor/256x256/apps/if-lesson.png
./usr/share/icons/hicolor/32x32/apps/if-lesson.png
./usr/share/icons/hicolor/48x48/apps/if-lesson.png
./usr/share/icons/hicolor/scalable/apps/if-lesson.svg
./usr/share/metainfo/io.github.iflesson.if_lesson.metainfo.xml"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$files" = "$expected" ] || fail "file list differs:$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$files"))"

root="$work/root"
dpkg-deb -x "$deb" "$root"
out=$(desktop-file-validate "$root/usr/share/applications/io.github.iflesson.if_lesson.desktop" 2>&1) \
    || fail "desktop entry: $out"
[ -z "$out" ] || fail "desktop entry: $out"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.github.iflesson.if_lesson.metainfo.xml" \
        || fail "metainfo does not validate"
else
    echo "appstreamcli is not installed: metainfo not validated"
fi

# The unpacked program starts and keeps running (offscreen, no display needed).
set +e
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/if-lesson"
status=$?
set -e
[ "$status" -eq 124 ] || fail "the unpacked program ended early with status $status"

# With a display, its window really appears.
if [ -n "${DISPLAY:-}" ] && command -v xdotool >/dev/null; then
    env -u QT_QPA_PLATFORM "$root/usr/bin/if-lesson" &
    pid=$!
    trap 'kill $pid 2>/dev/null || true' EXIT
    timeout 10 xdotool search --sync --onlyvisible --name "Условный оператор" >/dev/null \
        || fail "no window appeared"
    echo "window shown"
fi
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $depends"
