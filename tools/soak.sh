#!/usr/bin/env bash
# A school day in one window: builds bench-soak in build-bench/ (Release) and
# runs it on a private X server with a window manager, twice: runs by hand
# with the prompt (Start, Next answered "12", Stop) and without (Start, Stop).
# Prints resident memory and the allocator's figures every SOAK_EVERY runs,
# then the growth per run after the warm-up. Figures, not a test.
#
#   SOAK_RUNS=N    runs of each kind after the warm-up (default 1000)
#   SOAK_WARMUP=N  runs before the growth is counted (default 200)
#   SOAK_EVERY=N   runs between two lines of figures (default 100)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
"$here/setup.sh" window test-build x-desktop bench

build="$root/build-bench"
runs="${SOAK_RUNS:-1000}"
warmup="${SOAK_WARMUP:-200}"
every="${SOAK_EVERY:-100}"
began=$(date +%s)

work="$(mktemp -d)"
if ! { cmake -S "$root" -B "$build" -DIFLESSON_BENCH=ON -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$build" --parallel "$(nproc)" --target bench-soak; } >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    rm -rf "$work"
    exit 1
fi

xvfb="" wm=""
cleanup() {
    for pid in $wm $xvfb; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

. "$here/private-x.sh"
start_private_x "$work"
export XDG_CONFIG_HOME="$work/config"
unset WAYLAND_DISPLAY QT_SCALE_FACTOR
export QT_QPA_PLATFORM=xcb

# The window manager frames, places and focuses the prompt as on a desktop.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

total=$((warmup + runs))
for kind in prompt no-prompt; do
    flag=()
    [ "$kind" = no-prompt ] && flag=(--no-prompt)
    echo
    "$build/bench/bench-soak" --runs "$total" --every "$every" "${flag[@]}" | tee "$work/$kind"
    awk -v warm="$warmup" -v total="$total" -v kind="$kind" '
        $1 ~ /^[0-9]+$/ && $1 >= warm && from == "" {from = $1; rss0 = $2; use0 = $3}
        $1 == total {rss1 = $2; use1 = $3}
        END {
            n = total - from
            printf "%s: runs %d to %d, per run: resident %+.0f B, malloc in use %+.0f B\n",
                kind, from, total, (rss1 - rss0) * 1024 / n, (use1 - use0) / n
        }' "$work/$kind" >>"$work/summary"
done
echo
cat "$work/summary"
echo "tools/soak.sh took $(($(date +%s) - began)) s"
