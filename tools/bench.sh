#!/usr/bin/env bash
# Builds the benchmarks in build-bench/ (or the folder given; Release) and
# prints one table:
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

build="${1:-$root/build-bench}"
runs="${BENCH_RUNS:-15}"
[ "$runs" -ge 10 ] || runs=10
began=$(date +%s)
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

work="$(mktemp -d)"
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

build_benchmarks "$build" -- if-lesson bench-bare-window bench-first-frame bench-work bench-pace
lesson="$build/if-lesson"
bench="$build/bench"
first_frame="$bench/bench-first-frame"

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
# The floor window: its background, and the white of its text box.
floor_pixels=(--pixel 453,270=efefef --pixel 700,450=ffffff)
: >"$work/startup"
# One untimed run each first: the figures are for a warm start.
probe warmup "${lesson_pixels[@]}" -- "$lesson"
probe warmup "${bare_pixels[@]}" -- "$bench/bench-bare-window"
probe warmup "${bare_pixels[@]}" -- "$bench/bench-bare-window" --label
probe warmup "${floor_pixels[@]}" -- "$bench/bench-bare-window" --controls
for _ in $(seq "$runs"); do
    probe lesson "${lesson_pixels[@]}" -- "$lesson"
    probe bare "${bare_pixels[@]}" -- "$bench/bench-bare-window"
    probe label "${bare_pixels[@]}" -- "$bench/bench-bare-window" --label
    probe floor "${floor_pixels[@]}" -- "$bench/bench-bare-window" --controls
done

# The same with a screen reader running (Orca, on a private session bus): the
# toolkit then builds the accessible interfaces the reader asks for and sends
# every change. Fewer runs: each waits for the reader to start first.
export bench lesson work first_frame
export -f probe
sr_runs=$(( (runs + 1) / 2 ))
dbus-run-session -- "$root/bench/with-screen-reader.sh" bash -c '
    probe warmup-sr --pixel 300,400=ffffff --pixel 632,127=ffffdc --pixel 700,400=fffbf0 -- "$lesson"
    for _ in $(seq '"$sr_runs"'); do
        probe lesson-sr --pixel 300,400=ffffff --pixel 632,127=ffffdc --pixel 700,400=fffbf0 -- "$lesson"
        probe bare-sr --pixel 453,270=efefef --pixel 5,5=efefef -- "$bench/bench-bare-window"
    done' 2>"$work/screen-reader.log" || echo "no screen reader run: $(tail -n1 "$work/screen-reader.log")" >&2

medians "lesson bare label floor lesson-sr bare-sr" "first_frame_ms mapped_ms cpu_ms vmhwm_kb rssanon_kb rssfile_kb rssshmem_kb"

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

load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

# --- the table -------------------------------------------------------------
table_title "if-lesson benchmarks"
startup_rows "exec to first painted frame, Xvfb" "bare" 1.15 lesson bare
memory_row lesson bare 1.15
row "  for reference, a bare window with one label:" "" "label" "if-l./lbl"
row "  first frame, ms" "" "$label_first_frame_ms" "$(ratio "$lesson_first_frame_ms" "$label_first_frame_ms")"
row "  processor time, ms" "" "$label_cpu_ms" "$(ratio "$lesson_cpu_ms" "$label_cpu_ms")"
label_memory="$(ratio "$lesson_vmhwm_kb" "$label_vmhwm_kb")"
row "  peak resident, MiB" "" "$(mib "$label_vmhwm_kb")" "$label_memory" "target <= 1.05: $(verdict "$label_memory" 1.05)"
# The floor: the toolkit's own widgets of the kinds the lesson shows (tabs,
# labels in a regular and a bold face, a text box in a bold monospaced face,
# a button), with none of the lesson's code. What is above it is the lesson's.
row "  the floor, the toolkit's widgets alone:" "" "floor" "if-l./fl."
row "  first frame, ms" "" "$floor_first_frame_ms" "$(ratio "$lesson_first_frame_ms" "$floor_first_frame_ms")"
row "  processor time, ms" "" "$floor_cpu_ms" "$(ratio "$lesson_cpu_ms" "$floor_cpu_ms")"
row "  peak resident, MiB" "" "$(mib "$floor_vmhwm_kb")" "$(ratio "$lesson_vmhwm_kb" "$floor_vmhwm_kb")" \
    "floor/label $(ratio "$floor_vmhwm_kb" "$label_vmhwm_kb")"
# Where the resident memory is once the window has settled: the heap and
# stacks, the mapped code and font files (pages of libraries and fonts that
# were read), and the window's image, which the X server shares.
difference() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%+.2f", (a - b) / 1024}'; }
part_row() { # LABEL FIELD: the lesson's and the label window's figure, MiB, the difference, and the floor's
    local a="lesson_$2" b="label_$2" c="floor_$2"
    row "$1" "$(mib "${!a}")" "$(mib "${!b}")" "$(difference "${!a}" "${!b}")" \
        "floor $(mib "${!c}"), if-lesson $(difference "${!a}" "${!c}")"
}
row "  resident at rest, MiB: part by part" "if-lesson" "label" "diff."
part_row "    heap and stacks (RssAnon)" rssanon_kb
part_row "    libraries and fonts read (RssFile)" rssfile_kb
part_row "    window image shared with X (RssShmem)" rssshmem_kb
if grep -q '^lesson-sr ' "$work/startup"; then
    row "With a screen reader running (Orca), $sr_runs runs each" "if-lesson" "bare" "ratio"
    pair_row "  first frame on screen, ms" lesson-sr bare-sr first_frame_ms
    pair_row "  processor time, ms" lesson-sr bare-sr cpu_ms
    pair_row "  peak resident, MiB" lesson-sr bare-sr vmhwm_kb
fi
echo
row "Work per event, in-process, offscreen, us" "handler" "+ repaint" "" "target: handler well under 1000"
row "  build window + FormCreate (construct, destroy)" "$(work_us build)" ""
row "  build, show, first paint, destroy" "$(work_us build+show+paint)" ""
step_rows dialog
row "  HighlightLine" "$(work_us highlight)" "$(work_us highlight+repaint)" ""
row "  full repaint of the shown window" "$(work_us repaint)" ""
echo
pace_rows
echo
table_footer tools/bench.sh
