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
# The libraries the binary links, and what the window needs to look right.
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 fonts-liberation; do
    grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
grep -q '\bqt6-wayland\b' <<<"$(field Recommends)" || fail "Recommends lacks qt6-wayland: $(field Recommends)"

id=io.github.iflesson.if_lesson
expected="./usr/bin/if-lesson
./usr/share/applications/$id.desktop
./usr/share/doc/if-lesson/changelog.gz
./usr/share/doc/if-lesson/copyright
./usr/share/icons/hicolor/16x16/apps/$id.png
./usr/share/icons/hicolor/24x24/apps/$id.png
./usr/share/icons/hicolor/256x256/apps/$id.png
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/icons/hicolor/48x48/apps/$id.png
./usr/share/icons/hicolor/scalable/apps/$id.svg
./usr/share/man/man1/if-lesson.1.gz
./usr/share/metainfo/$id.metainfo.xml"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$files" = "$expected" ] || fail "file list differs:$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$files"))"

# Debian's own checker: no error and no warning.
if command -v lintian >/dev/null; then
    lintian "$deb" >"$work/lintian.log" 2>&1 || true
    if grep -E '^[EW]: ' "$work/lintian.log"; then
        fail "lintian reports errors or warnings"
    fi
    grep -E '^[A-Z]: ' "$work/lintian.log" || true
else
    echo "lintian is not installed: package not checked by it"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
entry="$root/usr/share/applications/$id.desktop"
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop entry: $out"
[ -z "$out" ] || fail "desktop entry: $out"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$metainfo" || fail "metainfo does not validate"
else
    echo "appstreamcli is not installed: metainfo not validated"
fi

# One identity: the entry's window class and icon, the AppStream id and icon
# and its launcher all name the entry's id.
key() { sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$entry"; }
[ "$(key StartupWMClass)" = "$id" ] || fail "StartupWMClass: $(key StartupWMClass)"
[ "$(key Icon)" = "$id" ] || fail "Icon: $(key Icon)"
grep -q "<id>$id</id>" "$metainfo" || fail "AppStream id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "AppStream launchable"
grep -q "<icon type=\"stock\">$id</icon>" "$metainfo" || fail "AppStream icon"
# The projector launcher opens the window enlarged.
action=$(sed -n '/^\[Desktop Action projector\]/,/^\[/s/^Exec=//p' "$entry")
[ "$action" = "if-lesson --scale 1.5" ] || fail "projector action runs: '$action'"
key Actions | grep -q '\bprojector;' || fail "the entry does not list its projector action"
# The high-contrast launcher opens the window in the high-contrast look.
action=$(sed -n '/^\[Desktop Action high-contrast\]/,/^\[/s/^Exec=//p' "$entry")
[ "$action" = "if-lesson --contrast high" ] || fail "high-contrast action runs: '$action'"
key Actions | grep -q '\bhigh-contrast;' || fail "the entry does not list its high-contrast action"

# One version: the package's is the AppStream release's, the manual page's
# and the changelog's.
version=$(field Version)
grep -q "<release version=\"$version\"" "$metainfo" || fail "AppStream release is not $version"
grep -q "^\.TH IF-LESSON 1 \"[0-9-]*\" \"if-lesson $version\"" <<<"$(zcat "$root/usr/share/man/man1/if-lesson.1.gz")" \
    || fail "manual page is not of $version"
grep -q "^if-lesson ($version) " <<<"$(zcat "$root/usr/share/doc/if-lesson/changelog.gz" | sed -n 1p)" \
    || fail "changelog's top entry is not $version"
head -n 1 "$root/usr/share/doc/if-lesson/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "copyright file is not machine-readable"
# The manual page documents the options the program takes.
manual=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/if-lesson.1.gz" 2>&1) || fail "man: $manual"
for option in --help --version --scale --pace --contrast DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM 'EXIT STATUS'; do
    grep -q -- "$option" <<<"$manual" || fail "the manual page does not mention $option"
done
# ... and every option the program itself lists, and the program is of the
# package's version.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/if-lesson" --help) || fail "--help failed"
for option in $(printf '%s\n' "$help" | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u); do
    grep -q -- "$option" <<<"$manual" || fail "the manual page does not document $option"
done
shown=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/if-lesson" --version) || fail "--version failed"
[ "$shown" = "if-lesson $version" ] || fail "the program says '$shown', the package is $version"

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
    wid=$(timeout 10 xdotool search --sync --onlyvisible --name "Условный оператор" | head -n 1) \
        || fail "no window appeared"
    echo "window shown"
    # A dock matches the window to the installed entry by its class.
    wm_class=$(xprop -id "$wid" WM_CLASS)
    echo "$wm_class; StartupWMClass=$(key StartupWMClass)"
    [ "$(printf '%s' "$wm_class" | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')" = "$(key StartupWMClass)" ] \
        || fail "the window's class is not the entry's StartupWMClass"
fi
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $depends"
