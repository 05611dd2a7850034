#!/usr/bin/env bash
# Builds the benchmarks in build-bench/ (Release) and prints one table:
# start-up and memory of the lesson against a bare window, what each event
# handler costs, and how closely an automatic run keeps its one-second pace.
# Figures, not tests: nothing here passes or fails. Every figure is a median;
# on a shared machine read the ratios rather than the absolute times.
#
#   BENCH_RUNS=N  start-up runs per program (default 15, at least 10)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
"$here/setup.sh" window test-build x-desktop bench screen-reader
. "$root/bench/table.sh"

build="$root/build-bench"
runs="${BENCH_RUNS:-15}"
[ "$runs" -ge 10 ] || runs=10
began=$(date +%s)
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

work="$(mktemp -d)"
if ! { cmake -S "$root" -B "$build" -DIFLESSON_BENCH=ON -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$build" --parallel "$(nproc)" \
        --target if-lesson bench-bare-window bench-first-frame bench-work bench-pace; } >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    rm -rf "$work"
    exit 1
fi
built=$(date +%s)
lesson="$build/if-lesson"
bench="$build/bench"

xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# One X server for every run, no window manager: the windows are the root's
# own children and nothing else draws.
. "$here/private-x.sh"
start_private_x "$work" -br
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR

# --- start-up and memory -------------------------------------------------
# The first frame is told by pixels only the painted frame has: the white
# code panel, the pale yellow memory cell and the cream screen of the lesson;
# the window background of the bare window.
lesson_pixels=(--pixel 300,400=ffffff --pixel 632,127=ffffdc --pixel 700,400=fffbf0)
bare_pixels=(--pixel 453,270=efefef --pixel 5,5=efefef)
probe() { # name, then the first-frame driver's arguments
    local name="$1"
    shift
    "$bench/bench-first-frame" "$@" | sed "s/^/$name /" >>"$work/startup"
}
: >"$work/startup"
# One untimed run each first: the figures are for a warm start.
probe warmup "${lesson_pixels[@]}" -- "$lesson"
probe warmup "${bare_pixels[@]}" -- "$bench/bench-bare-window"
probe warmup "${bare_pixels[@]}" -- "$bench/bench-bare-window" --label
for _ in $(seq "$runs"); do
    probe lesson "${lesson_pixels[@]}" -- "$lesson"
    probe bare "${bare_pixels[@]}" -- "$bench/bench-bare-window"
    probe label "${bare_pixels[@]}" -- "$bench/bench-bare-window" --label
done

# The same with a screen reader running (Orca, on a private session bus): the
# toolkit then builds the accessible interfaces the reader asks for and sends
# every change. Fewer runs: each waits for the reader to start first.
export bench lesson work
export -f probe
sr_runs=$(( (runs + 1) / 2 ))
dbus-run-session -- "$root/bench/with-screen-reader.sh" bash -c '
    probe warmup-sr --pixel 300,400=ffffff --pixel 632,127=ffffdc --pixel 700,400=fffbf0 -- "$lesson"
    for _ in $(seq '"$sr_runs"'); do
        probe lesson-sr --pixel 300,400=ffffff --pixel 632,127=ffffdc --pixel 700,400=fffbf0 -- "$lesson"
        probe bare-sr --pixel 453,270=efefef --pixel 5,5=efefef -- "$bench/bench-bare-window"
    done' 2>"$work/screen-reader.log" || echo "no screen reader run: $(tail -n1 "$work/screen-reader.log")" >&2

for who in lesson bare label lesson-sr bare-sr; do
    for field in first_frame_ms mapped_ms cpu_ms vmhwm_kb; do
        printf -v "${who//-/_}_${field}" '%s' "$(median "$who" "$field")"
    done
done

# --- work per event ------------------------------------------------------
QT_QPA_PLATFORM=offscreen "$bench/bench-work" --benchmark_format=csv >"$work/work.csv" 2>"$work/work.log" ||
    { cat "$work/work.log" >&2; exit 1; }
work_us() { # benchmark name: median of the repetitions' means, in microseconds
    awk -F, -v want="$1" '{name = $1; gsub(/"/, "", name); n = split(name, part, "/")}
        part[1] == want && part[n] == "manual_time_median" {printf "%.0f", $3; found = 1}
        END {if (!found) printf "?"}' "$work/work.csv"
}

# --- pace ------------------------------------------------------------------
"$bench/bench-pace" --runs 5 >"$work/pace-idle"
"$bench/bench-pace" --runs 5 --busy >"$work/pace-busy"
pace() { sed -n "s/.*$2=\([^ ]*\).*/\1/p" "$work/pace-$1"; }

load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

# --- the table -------------------------------------------------------------
start_ratio="$(ratio "$lesson_first_frame_ms" "$bare_first_frame_ms")"
memory_ratio="$(ratio "$lesson_vmhwm_kb" "$bare_vmhwm_kb")"

echo
echo "if-lesson benchmarks ($(nproc) cores, load average $load_before at start, $load_after at end)"
echo "Medians. The machine may be shared: absolute times move with its load, ratios much less."
echo
row "Start-up: exec to first painted frame, Xvfb" "if-lesson" "bare" "ratio" "target <= 1.15"
row "  first frame on screen, ms ($runs runs each)" "$lesson_first_frame_ms" "$bare_first_frame_ms" \
    "$start_ratio" "$(verdict "$start_ratio" 1.15)"
row "  window mapped, ms" "$lesson_mapped_ms" "$bare_mapped_ms" "$(ratio "$lesson_mapped_ms" "$bare_mapped_ms")"
row "  processor time, ms" "$lesson_cpu_ms" "$bare_cpu_ms" "$(ratio "$lesson_cpu_ms" "$bare_cpu_ms")"
row "Memory: peak resident (VmHWM), MiB" "$(mib "$lesson_vmhwm_kb")" "$(mib "$bare_vmhwm_kb")" \
    "$memory_ratio" "$(verdict "$memory_ratio" 1.15)"
row "  for reference, a bare window with one label:" "" "label" "if-l./lbl"
row "  first frame, ms" "" "$label_first_frame_ms" "$(ratio "$lesson_first_frame_ms" "$label_first_frame_ms")"
row "  processor time, ms" "" "$label_cpu_ms" "$(ratio "$lesson_cpu_ms" "$label_cpu_ms")"
row "  peak resident, MiB" "" "$(mib "$label_vmhwm_kb")" "$(ratio "$lesson_vmhwm_kb" "$label_vmhwm_kb")"
if grep -q '^lesson-sr ' "$work/startup"; then
    row "With a screen reader running (Orca), $sr_runs runs each" "if-lesson" "bare" "ratio"
    row "  first frame on screen, ms" "$lesson_sr_first_frame_ms" "$bare_sr_first_frame_ms" \
        "$(ratio "$lesson_sr_first_frame_ms" "$bare_sr_first_frame_ms")"
    row "  processor time, ms" "$lesson_sr_cpu_ms" "$bare_sr_cpu_ms" "$(ratio "$lesson_sr_cpu_ms" "$bare_sr_cpu_ms")"
    row "  peak resident, MiB" "$(mib "$lesson_sr_vmhwm_kb")" "$(mib "$bare_sr_vmhwm_kb")" \
        "$(ratio "$lesson_sr_vmhwm_kb" "$bare_sr_vmhwm_kb")"
fi
echo
row "Work per event, in-process, offscreen, us" "handler" "+ repaint" "" "target: handler well under 1000"
row "  build window + FormCreate (construct, destroy)" "$(work_us build)" ""
row "  build, show, first paint, destroy" "$(work_us build+show+paint)" ""
for step in 0 1 2 10 20 70; do
    label="  ExecuteStep, state $step"
    [ "$step" = 1 ] && label="  ExecuteStep, state 1 (includes the dialog)"
    us="$(work_us "step$step")"
    ok="$(verdict "$us" 1000)"
    [ "$step" = 1 ] && ok="$ok (with the dialog)"
    row "$label" "$us" "$(work_us "step$step+repaint")" "" "$ok"
done
row "  HighlightLine" "$(work_us highlight)" "$(work_us highlight+repaint)" ""
row "  full repaint of the shown window" "$(work_us repaint)" ""
echo
row "Pace: 20 automatic steps, 1000 ms interval" "median|e|" "worst|e|" "median e" "target <= 1 / <= 5 ms"
for condition in idle busy; do
    label="  second core idle (ms)"
    [ "$condition" = busy ] && label="  second core busy (ms)"
    m="$(pace "$condition" median_abs_error_ms)"
    w="$(pace "$condition" worst_abs_error_ms)"
    ok="$(verdict "$m" 1) / $(verdict "$w" 5)"
    row "$label" "$m" "$w" "$(pace "$condition" median_error_ms)" "$ok"
done
echo
echo "tools/bench.sh took $(($(date +%s) - began)) s, $((built - began)) s of it building"
