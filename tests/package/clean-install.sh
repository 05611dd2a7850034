#!/usr/bin/env bash
# Installs the package into a minimal Debian 12 root, as a school's minimal
# image would have it, and checks that its window looks exactly as it does
# once the package's Recommends are installed too.
#   clean-install.sh DEB [OUT_DIR]
# Needs root, debootstrap and the network to a Debian mirror, which it takes
# from this machine's apt configuration. Starts its own X server when there is
# no DISPLAY. Leaves the two screenshots and the comparison in OUT_DIR.
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

deb=$(realpath "$1")
out=$(realpath -m "${2:-clean-install}")
mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot)"
[ -f "$deb" ] || fail "no package at $deb"

# The first plain bookworm source of this machine.
url=$("$(dirname "$0")/../../tools/debian-mirror.sh") || fail "no bookworm source in this machine's apt configuration"

work=$(mktemp -d -t if-lesson-clean.XXXXXX)
root=$work/root
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    local m
    for m in tmp/.X11-unix dev/pts dev proc; do
        mountpoint -q "$root/$m" 2>/dev/null && umount -l "$root/$m"
    done
    # Nothing of the host may still be mounted when the root is removed.
    if findmnt -rn -o TARGET | grep -q "^$root"; then
        echo "left $work in place: something is still mounted in it" >&2
    else
        rm -rf --one-file-system "$work"
    fi
}
trap cleanup EXIT

step() { echo "== $* ($((SECONDS - start)) s)"; }
start=$SECONDS
step "debootstrap --variant=minbase bookworm"
debootstrap --variant=minbase bookworm "$root" "$url" >"$out/debootstrap.log" 2>&1 \
    || { tail -n 20 "$out/debootstrap.log"; fail "debootstrap failed"; }

mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# The package and the X server's cookie go to root's home in the root.
cp "$deb" "$root/root/"
if [ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ]; then
    cp "$XAUTHORITY" "$root/root/.Xauthority"
fi

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
apt_install() { # log, apt-get arguments...
    local log=$1
    shift
    in_root apt-get install -y "$@" >"$out/$log" 2>&1 || { tail -n 20 "$out/$log"; fail "apt-get install $*"; }
}

step "apt-get install --no-install-recommends ./$(basename "$deb")"
in_root apt-get update >"$out/apt-update.log" 2>&1 || { cat "$out/apt-update.log"; fail "apt-get update"; }
apt_install install-minimal.log --no-install-recommends "/root/$(basename "$deb")"

# The window as the root's program draws it on this X server.
shoot() { # name
    # chroot itself in the background, not a function's subshell: its pid is
    # the program's, and killing it ends the program.
    chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 DISPLAY="$DISPLAY" \
        /usr/bin/if-lesson >"$out/$1.log" 2>&1 &
    pid=$!
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "Условный оператор" | head -n 1) \
        || { cat "$out/$1.log"; fail "$1: no window appeared"; }
    # The first start after fonts were installed may paint late: wait until
    # two shots half a second apart agree and show more than one colour.
    local n ae
    import -window "$id" "$out/$1.png"
    for n in $(seq 40); do
        sleep 0.5
        import -window "$id" "$out/$1.next.png"
        ae=$(compare -metric AE "$out/$1.png" "$out/$1.next.png" null: 2>&1) || true
        mv "$out/$1.next.png" "$out/$1.png"
        [ "$ae" = 0 ] && [ "$(identify -format '%k' "$out/$1.png")" -gt 1 ] && break
        [ "$n" -lt 40 ] || fail "$1: the window did not settle"
    done
    # The installed entry names the window's class, for the dock to match them.
    local class wanted
    class=$(xprop -id "$id" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
    wanted=$(sed -n 's/^StartupWMClass=//p' "$root"/usr/share/applications/*.desktop)
    echo "$1: WM_CLASS class '$class', installed entry's StartupWMClass '$wanted'" | tee -a "$out/wm-class.txt"
    [ -n "$class" ] && [ "$class" = "$wanted" ] || failed="$failed $1's-window-class"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
}
: >"$out/result.txt"
: >"$out/wm-class.txt"
failed=
step "screenshot of the minimal install"
shoot minimal

recommends=$(dpkg-deb -f "$deb" Recommends | sed -E 's/\([^)]*\)//g; s/\|[^,]*//g; s/[ ,]+/ /g')
step "apt-get install the package's Recommends:${recommends:- none}"
if [ -n "${recommends// /}" ]; then
    # shellcheck disable=SC2086 # one word per package
    apt_install install-recommends.log $recommends
fi
step "screenshot with the Recommends"
shoot recommended

# Share of the window's pixels that equal the minimal install's.
compare_with_minimal() { # name
    local size w h differ
    size=$(identify -format '%w %h' "$out/minimal.png")
    [ "$size" = "$(identify -format '%w %h' "$out/$1.png")" ] \
        || fail "window sizes differ: $size and $(identify -format '%w %h' "$out/$1.png")"
    differ=$(compare -metric AE "$out/minimal.png" "$out/$1.png" "$out/difference-$1.png" 2>&1) || true
    echo "$differ" | grep -Eq '^[0-9]+$' || fail "compare: $differ"
    read -r w h <<<"$size"
    awk -v what="$1" -v d="$differ" -v n=$((w * h)) \
        'BEGIN { printf "minimal against %s: %d of %d pixels differ, %.1f %% equal\n", what, d, n, 100 * (n - d) / n }' \
        | tee -a "$out/result.txt"
    [ "$differ" -eq 0 ] || failed="$failed $1"
}
compare_with_minimal recommended

# A desktop has more: what the libraries themselves recommend (the toolkit's
# desktop theme and translations, ...) and DejaVu, the system's default face.
# The window must not change with them either.
extras=$(in_root dpkg-query -W -f='${Recommends}\n' | sed -E 's/\([^)]*\)//g; s/\|[^,]*//g' | tr ', ' '\n\n' |
    grep -v '^$' | sort -u | while read -r p; do
        in_root dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || echo "$p"
    done | tr '\n' ' ')
step "apt-get install what the installed packages recommend, and fonts-dejavu-core: $extras"
# shellcheck disable=SC2086 # one word per package
apt_install install-desktop.log $extras fonts-dejavu-core
step "screenshot on a desktop's set of packages"
shoot desktop
compare_with_minimal desktop
step "done"
[ -z "$failed" ] || fail "differences:$failed (see $out/result.txt, wm-class.txt, difference-*.png)"
