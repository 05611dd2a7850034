#!/usr/bin/env bash
# Installs the Debian packages that a job needs, skipping those already there.
# Each script asks for its own purposes, so that opening the window does not
# bring in Wine, a cross compiler or a browser:
#   tools/setup.sh PURPOSE...       install what they need
#   tools/setup.sh --list PURPOSE...  print the packages, one a line
# Prints the one command to run when it cannot install them itself (not root).
set -euo pipefail

# The one list. Each package is named once; a purpose takes in another by
# naming it with @. Packages that a listed one depends on are not repeated.
declare -A purpose=(
    # A compiler and the build tools, for the host.
    [compiler]="build-essential cmake"
    # The faces the layout is drawn with, on Linux, under Wine and in the page.
    [faces]="fonts-liberation"
    # Building the Linux program and drawing it (qt6-base-dev brings the
    # OpenGL headers Qt's CMake files look for, and the X11 plugin).
    [window]="@compiler @faces qt6-base-dev libfontconfig-dev"
    # Every build that builds the tests.
    [test-build]="doctest-dev"
    # A private X server, a window manager and the tools that look at and
    # work a window from outside.
    [x-desktop]="xvfb xauth x11-utils xdotool openbox xclip imagemagick python3"
    # The accessibility bus and a client of it, on a private session bus.
    [accessibility]="at-spi2-core python3-pyatspi dbus dbus-daemon libglib2.0-bin"
    # A real screen reader, and a voice for its speech server; the scripts
    # that run them find their processes with procps.
    [screen-reader]="@accessibility orca speech-dispatcher-espeak-ng procps"
    # A minimal Debian root.
    [debian-root]="debootstrap debian-archive-keyring"
    # The package's suite: build it (build-essential brings dpkg-dev), check
    # it, install it into a fresh root.
    [package-tests]="@debian-root desktop-file-utils appstream lintian man-db"
    # The suite of build/ (ctest), sanitized or not: widgets offscreen, the
    # window from outside on X and on Wayland, the package, and the Windows
    # resource script compiled.
    [linux-tests]="@window @test-build @x-desktop @accessibility @package-tests qt6-wayland weston
                   binutils-mingw-w64-x86-64"
    [sanitizers]="clang libclang-rt-14-dev"
    # The Windows program, its installer and its zip.
    [windows-build]="@compiler @test-build g++-mingw-w64-x86-64-posix wixl msitools zip"
    # Its suite under Wine: the faces Wine maps Windows' to, the executable
    # read as Windows reads it, the zip unpacked, prefixes locked while copied.
    # With them the faces of a fuller desktop, among which Wine finds other
    # stand-ins (Liberation Sans 2 for Tahoma, drawn a pixel wider than its
    # metrics say), so that the captions are checked against those too.
    [wine]="@x-desktop @faces wine64 fonts-wine python3-pefile unzip util-linux
            fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-noto-mono fonts-urw-base35
            gsfonts fonts-droid-fallback xfonts-base"
    # The page for browsers, its WebAssembly deflated by zopfli.
    [web-build]="@compiler @test-build emscripten zopfli"
    # Its suite in headless Chromium, with the faces the page names, and
    # npm, which fetches the accessibility engine the page is checked with.
    [chromium]="@faces chromium chromium-driver python3-selenium npm"
    # The benchmarks: a first-frame driver reads the X server, and the
    # Linux ones run on Google Benchmark.
    [x11-dev]="libx11-dev"
    [bench]="@x11-dev libbenchmark-dev"
)
# The packages of the given purposes, each once.
expand() {
    local name word
    for name in "$@"; do
        [ -n "${purpose[$name]+set}" ] ||
            { echo "setup.sh: no purpose '$name'; there are: ${!purpose[*]}" >&2; exit 2; }
        for word in ${purpose[$name]}; do
            if [ "${word#@}" != "$word" ]; then expand "${word#@}"; else echo "$word"; fi
        done
    done
}

# A package named in two places would go out of step with itself.
twice=$(for name in "${!purpose[@]}"; do
    for word in ${purpose[$name]}; do [ "${word#@}" = "$word" ] && echo "$word"; done
done | sort | uniq -d)
[ -z "$twice" ] || { echo "setup.sh: named in more than one purpose: $twice" >&2; exit 2; }

list=false
if [ "${1:-}" = --list ]; then list=true; shift; fi
[ "$#" -gt 0 ] || { echo "usage: $0 [--list] PURPOSE...; purposes: ${!purpose[*]}" >&2; exit 2; }
names=$(expand "$@") || exit 2
mapfile -t packages < <(awk '!seen[$0]++' <<<"$names")
if $list; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

# A package that an installed one provides is there too: a Node.js that
# brings its own npm conflicts with Debian's.
provided=$(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null |
    awk '$1 == "ii" { $1 = ""; print }' | tr ',' '\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g' | sort -u)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' &&
        ! grep -qxF "$p" <<<"$provided"; then
        missing+=("$p")
    fi
done
[ "${#missing[@]}" -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
install() { apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }
# The package lists are fetched once an hour at most, so that each stage of
# tools/test.sh that needs more does not fetch them again; when a list is
# too old for the mirror, the install fails and they are fetched after all.
if [ -n "$(find /var/lib/apt/lists -maxdepth 1 -name '*_Packages*' -mmin -60 2>/dev/null | head -n 1)" ]; then
    install || { apt-get update -qq && install; }
else
    apt-get update -qq
    install
fi
