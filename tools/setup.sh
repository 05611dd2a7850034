#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the lesson
# need, skipping those already there. Prints the one command to run when it
# cannot install them itself.
set -euo pipefail

packages=(
    build-essential cmake doctest-dev
    qt6-base-dev qt6-qpa-plugins libgl-dev libfontconfig-dev
    fonts-dejavu-core fonts-liberation
    xvfb xauth x11-utils imagemagick xdotool openbox xclip python3
    desktop-file-utils appstream dpkg-dev binutils-mingw-w64-x86-64
    at-spi2-core python3-pyatspi dbus dbus-daemon libglib2.0-bin
    qt6-wayland weston
    lintian man-db debootstrap debian-archive-keyring
    # The Windows build, its packages and their tests under Wine.
    g++-mingw-w64-x86-64-posix wine64 fonts-wine wixl msitools python3-pefile zip unzip util-linux
    # The page for browsers, and its tests in headless Chromium.
    emscripten chromium chromium-driver python3-selenium
)
if [ "$#" -gt 0 ]; then packages+=("$@"); fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ "${#missing[@]}" -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
