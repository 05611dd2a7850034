#!/usr/bin/env bash
# A newcomer's first minute, measured: a minimal Debian 12 root made with
# debootstrap (as tests/package/clean-install.sh makes it), the project copied
# in with git archive, and ./tools/run.sh timed there until the lesson's window
# is mapped on a private X server outside the root; then what it downloaded
# and installed. Then once more in the same root from a fresh copy of the
# project: the wait on a machine that has the packages. Figures, not a test.
#
#   tools/bench-fresh-root.sh [COMMIT]    the project as of COMMIT (default HEAD)
#
# Needs root (debootstrap, chroot) and the network to the Debian mirror in
# this machine's apt configuration. The bootstrapped root is kept in
# build-fresh-root/base and copied for every run (delete it for a new one);
# each run's log and package lists are left in build-fresh-root/<commit>/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
project="$(cd "$here/.." && pwd)"
commit=$(git -C "$project" rev-parse --short "${1:-HEAD}")
fail() { echo "bench-fresh-root: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot)"
"$here/setup.sh" debian-root x-desktop

top="$project/build-fresh-root"
base="$top/base"
out="$top/$commit"
root="$out/root"
mkdir -p "$top"
rm -rf --one-file-system "$out"
mkdir -p "$out"
title='Условный оператор'
began=$(date +%s)
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

xvfb="" pid=""
unmount() {
    local m
    for m in tmp/.X11-unix dev/pts dev proc; do
        if mountpoint -q "$root/$m" 2>/dev/null; then umount -l "$root/$m"; fi
    done
}
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    unmount
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
}
trap cleanup EXIT

if [ ! -f "$base/.complete" ]; then
    url=$("$here/debian-mirror.sh") || fail "no bookworm source in this machine's apt configuration"
    echo "== debootstrap --variant=minbase bookworm into $base" >&2
    rm -rf --one-file-system "$base"
    debootstrap --variant=minbase bookworm "$base" "$url" >"$top/debootstrap.log" 2>&1 ||
        { tail -n 20 "$top/debootstrap.log" >&2; fail "debootstrap failed"; }
    touch "$base/.complete"
fi

mkdir -m 700 "$out/x"
. "$here/private-x.sh"
start_private_x "$out/x"

# Sizes in KiB, as dpkg gives them; printed in MB.
mb() { awk -v k="$1" 'BEGIN {printf "%.0f", k * 1024 / 1e6}'; }
installed() { chroot "$root" dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Installed-Size}\n' | awk '$1 == "ii" {print $2, $3}' | sort; }
debs_bytes() { find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -printf '%s\n' | awk '{s += $1} END {print s + 0}'; }
now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", b - a}'; }
mtime() { stat -c %.9Y "$1" 2>/dev/null || echo ""; }

# One timed ./tools/run.sh in the root, from a fresh copy of the project.
# Sets t_packages and t_window: seconds from the command to the last package
# installed (empty if none was), and to the window.
timed_run() { # name
    local name=$1 t0 t1 id="" status_before
    rm -rf "$root/root/if-lesson"
    mkdir -p "$root/root/if-lesson"
    git -C "$project" archive "$commit" | tar -x -C "$root/root/if-lesson"
    mount -t proc proc "$root/proc"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    status_before=$(mtime "$root/var/lib/dpkg/status")
    t0=$(now)
    # chroot in the background itself: run.sh ends by exec'ing the program,
    # so this pid is the program's and killing it ends the run.
    chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 DISPLAY="$DISPLAY" bash -c 'cd /root/if-lesson && exec ./tools/run.sh' \
        >"$out/$name.log" 2>&1 &
    pid=$!
    while [ -z "$id" ]; do
        id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && break
        kill -0 "$pid" 2>/dev/null || { tail -n 30 "$out/$name.log" >&2; fail "$name: ./tools/run.sh ended before a window was mapped"; }
        [ "$(seconds "$t0" "$(now)" | cut -d. -f1)" -lt 3600 ] || fail "$name: no window within an hour"
        sleep 0.1
    done
    t1=$(now)
    t_window=$(seconds "$t0" "$t1")
    t_packages=""
    [ "$(mtime "$root/var/lib/dpkg/status")" = "$status_before" ] ||
        t_packages=$(seconds "$t0" "$(mtime "$root/var/lib/dpkg/status")")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
    unmount
}

echo "== copying the fresh root" >&2
cp -a "$base" "$root"
installed >"$out/packages-before"
debs_before=$(debs_bytes)

echo "== ./tools/run.sh in the fresh root" >&2
timed_run fresh
fresh_window=$t_window fresh_packages=$t_packages
installed >"$out/packages-after"
# What the run added: packages new to the root, their installed size and
# the size of the archives apt fetched for them.
awk 'NR == FNR {had[$1]; next} !($1 in had)' "$out/packages-before" "$out/packages-after" >"$out/packages-added"
added_count=$(wc -l <"$out/packages-added")
added_kib=$(awk '{s += $2} END {print s + 0}' "$out/packages-added")
downloaded=$(($(debs_bytes) - debs_before))

echo "== ./tools/run.sh again, the packages in, from a fresh copy of the project" >&2
timed_run warm
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "./tools/run.sh from a fresh root, project at $commit ($(nproc) cores, load average $load_before at start, $load_after at end)"
printf '%-56s %10s\n' \
    "From a minimal Debian 12 root (debootstrap minbase)" "" \
    "  packages installed" "$added_count" \
    "  downloaded, MB" "$(awk -v b="$downloaded" 'BEGIN {printf "%.0f", b / 1e6}')" \
    "  installed size, MB (dpkg's Installed-Size)" "$(mb "$added_kib")" \
    "  packages in, s after the command" "${fresh_packages:-?}" \
    "  window mapped, s" "$fresh_window" \
    "With the packages in, a fresh copy of the project" "" \
    "  window mapped, s" "$t_window"
echo
echo "tools/bench-fresh-root.sh took $(($(date +%s) - began)) s; the packages added are listed in $out/packages-added"
