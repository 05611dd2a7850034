#!/usr/bin/env bash
# The Windows program's benchmarks, beside tools/bench.sh's Linux ones:
# cross-builds the program and its benchmarks in build-bench-windows/ (or the
# folder given; Release) and prints one table in the same style, measured
# under Wine on a private X server with no window manager: start-up against a
# bare Win32 window with one label, what each step costs, how closely an
# automatic run keeps its one-second pace, and the size of if-lesson.exe.
# Start-up and memory are also set against the floor under them: the same
# native controls in a plain Win32 program (bench-same-controls).
# Figures, not tests: nothing here passes or fails. Every figure is a median;
# on a shared machine read the ratios rather than the absolute times.
#
# Wine's server and its services (the desktop process and the rest) are
# started once and kept running for every run, so that a start-up figure is
# the program's own start, not Wine's.
#
#   BENCH_RUNS=N  start-up runs per program (default 15, at least 10)
#   BENCH_AGAINST=FILE  another build's if-lesson.exe (the one before a
#                 change), started in turn with this one in every start-up
#                 round: the table then sets the two side by side, each round
#                 and all together, so that a change is read from one machine
#                 in one load
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
cd "$root" || exit 1
"$here/setup.sh" windows-build wine x11-dev || exit 1

build="${1:-build-bench-windows}"
runs="${BENCH_RUNS:-15}"
[ "$runs" -ge 10 ] || runs=10
against="${BENCH_AGAINST:-}"
if [ -n "$against" ]; then
    [ -f "$against" ] || { echo "BENCH_AGAINST: no file $against" >&2; exit 1; }
    against="$(cd "$(dirname "$against")" && pwd)/$(basename "$against")"
fi
began=$(date +%s)
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

# A temporary folder (WIN_TMP) and the cleanup of everything started here.
. "$root/tests/win32/lib.sh"
work="$WIN_TMP"
. "$root/bench/table.sh"

build_benchmarks "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DIFLESSON_BACKEND=win32 -- \
    if-lesson wininspect bench-bare-window bench-same-controls bench-bare-controls bench-startup-parts \
    bench-step-work bench-auto-pace bench-bare-timer || exit 1
# The first-frame driver watches the X server from this side: a Linux
# program, built here with the host's compiler.
c++ -std=c++20 -O2 bench/first_frame.cpp -o "$work/bench-first-frame" -lX11 >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; exit 1; }
built=$(date +%s)
lesson="$build/if-lesson.exe"
bench="$build/bench"
first_frame="$work/bench-first-frame"

# One X server, one prefix, one Wine server and its services for every run.
export WININSPECT="$build/wininspect.exe" WIN_PREFIX_CACHE="$build/tests/win32/prefix-cache/prefix"
WIN_WM=none
win_need_wine
win_start_x
win_prefix >&2

# --- start-up and memory -------------------------------------------------
# Wine's X window of each is its client area, 906 x 541. The first frame is
# told by pixels each painted by a control of its own: the lesson's white
# code panel, cream screen, the dark red "?!" of the memory cell and the edge
# of the Start button; the bare window's background and the label's own
# background beyond its text.
lesson_pixels=(--pixel 300,400=ffffff --pixel 700,400=fffbf0 --pixel 686,145=800000 --pixel 75,496=aeaeae)
bare_pixels=(--pixel 453,270=f5f5f5 --pixel 5,5=f5f5f5 --pixel 200,20=f5f5f5)
: >"$work/startup"
# One untimed run each first: the figures are for a warm start.
probe warmup "${lesson_pixels[@]}" -- "$WIN_WINE" "$lesson"
probe warmup "${bare_pixels[@]}" -- "$WIN_WINE" "$bench/bench-bare-window.exe"
probe warmup "${lesson_pixels[@]}" -- "$WIN_WINE" "$bench/bench-same-controls.exe"
[ -z "$against" ] || probe warmup "${lesson_pixels[@]}" -- "$WIN_WINE" "$against"
# also NAME: the last run's figures once more, as one of NAME's
also() { tail -n 1 "$work/startup" | sed "s/^[^ ]* /$1 /" >>"$work/startup"; }
# With another build, rounds of five runs each: its run comes just before
# this build's, and each round is also set against the same controls of
# its own time.
round=1
for run in $(seq "$runs"); do
    if [ -n "$against" ]; then
        probe other "${lesson_pixels[@]}" -- "$WIN_WINE" "$against"
        also "other-$round"
    fi
    probe lesson "${lesson_pixels[@]}" -- "$WIN_WINE" "$lesson"
    also "lesson-$round"
    probe bare "${bare_pixels[@]}" -- "$WIN_WINE" "$bench/bench-bare-window.exe"
    # Its code panel, screen, cell and Start button stand where the
    # lesson's do, in the same colours.
    probe same "${lesson_pixels[@]}" -- "$WIN_WINE" "$bench/bench-same-controls.exe"
    also "same-$round"
    [ $((run % 5)) -eq 0 ] && round=$((round + 1))
done

medians "lesson bare same other" "first_frame_ms mapped_ms cpu_ms vmhwm_kb rssanon_kb rssfile_kb rssshmem_kb"

# Where each one's start-up goes, told from inside: a line per run.
for _ in $(seq "$runs"); do
    "$WIN_WINE" "$bench/bench-startup-parts.exe" 2>/dev/null | tr -d '\r' | sed 's/^/parts /' >>"$work/startup"
    "$WIN_WINE" "$bench/bench-bare-window.exe" --parts 2>/dev/null | tr -d '\r' | sed 's/^/bareparts /' >>"$work/startup"
    "$WIN_WINE" "$bench/bench-same-controls.exe" --parts 2>/dev/null | tr -d '\r' | sed 's/^/sameparts /' >>"$work/startup"
done
medians parts "process toolkit theme fonts glyphs windows paint total"
medians bareparts "process window paint total"
medians sameparts "process window paint total"

# --- work per step ---------------------------------------------------------
# The programs print with CR LF, as Windows programs do.
"$WIN_WINE" "$bench/bench-step-work.exe" --iterations 20 2>"$work/work.log" | tr -d '\r' >"$work/work" ||
    { cat "$work/work" "$work/work.log" >&2; fail "bench-step-work failed"; }
# work_us OPERATION: the median of the rounds' means, in microseconds
work_us() { whole "$(value "$work/work" us "$1")"; }

# The floor under those: the same system calls in a bare Win32 program.
"$WIN_WINE" "$bench/bench-bare-controls.exe" --iterations 50 2>"$work/floor.log" | tr -d '\r' >"$work/floor" ||
    { cat "$work/floor" "$work/floor.log" >&2; fail "bench-bare-controls failed"; }
floor_us() { whole "$(value "$work/floor" repaint_us "$1")"; }

# --- pace ------------------------------------------------------------------
for condition in idle busy; do
    flag=""
    [ "$condition" = busy ] && flag=--busy
    "$WIN_WINE" "$bench/bench-auto-pace.exe" --runs 5 $flag 2>"$work/pace.log" | tr -d '\r' >"$work/pace-$condition" ||
        { cat "$work/pace-$condition" "$work/pace.log" >&2; fail "bench-auto-pace $flag failed"; }
    # The floor: the same wait for the same ticks in a plain Win32 program.
    "$WIN_WINE" "$bench/bench-bare-timer.exe" $flag 2>"$work/pace.log" | tr -d '\r' >"$work/pace-bare-$condition" ||
        { cat "$work/pace-bare-$condition" "$work/pace.log" >&2; fail "bench-bare-timer $flag failed"; }
done

load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

# --- the table -------------------------------------------------------------
table_title "if-lesson for Windows under $("$WIN_WINE" --version 2>/dev/null)"
startup_rows "exec of wine to first painted frame" "bare+lbl" 1.10 lesson bare
row "  where it goes, from inside, ms" "if-lesson" "bare+lbl" "same"
row "    process start to main (libraries, runtime)" "$parts_process" "$bareparts_process" "$sameparts_process"
row "    common controls and the screen's scale" "$parts_toolkit" ""
row "    themes opened" "$parts_theme" ""
row "    first text in each face" "$parts_fonts" ""
row "    the buttons' pictures" "$parts_glyphs" ""
row "    windows made (the form and its controls)" "$parts_windows" "$bareparts_window" "$sameparts_window"
row "    shown, to the end of the first paint" "$parts_paint" "$bareparts_paint" "$sameparts_paint"
row "    total, creation to the end of the first paint" "$parts_total" "$bareparts_total" "$sameparts_total"
memory_row lesson bare
pair_row "  resident at the end: heap, stacks (RssAnon), kB" lesson bare rssanon_kb
pair_row "  resident at the end: mapped files (RssFile), kB" lesson bare rssfile_kb
pair_row "  resident at the end: shared (RssShmem), kB" lesson bare rssshmem_kb
echo
# The floor: what the lesson's native controls cost under Wine by themselves
# (bench-same-controls: the tab control, its pages, the panels as plain
# windows, the two EDITs and five push buttons, in the lesson's faces).
row "Start-up against the same controls, plain Win32" "if-lesson" "same" "ratio"
pair_row "  first frame on screen, ms" lesson same first_frame_ms
pair_row "  processor time, ms" lesson same cpu_ms
pair_row "  peak resident (VmHWM), MiB" lesson same vmhwm_kb
pair_row "  resident at the end: heap, stacks (RssAnon), kB" lesson same rssanon_kb
pair_row "  the same controls against bare+lbl: first frame" same bare first_frame_ms
pair_row "  the same controls against bare+lbl: VmHWM, MiB" same bare vmhwm_kb
echo
if [ -n "$against" ]; then
    # The other build's runs came each just before one of this build's.
    row "Start-up against the other build ($(basename "$against"))" "if-lesson" "other" "ratio"
    pair_row "  first frame on screen, ms" lesson other first_frame_ms
    pair_row "  processor time, ms" lesson other cpu_ms
    pair_row "  peak resident (VmHWM), MiB" lesson other vmhwm_kb
    row "  first frame by round (5 runs each), ms" "if-lesson" "other" "ratio" "each against the same controls"
    for r in $(seq "$round"); do
        grep -q "^lesson-$r " "$work/startup" || continue
        medians "lesson-$r other-$r same-$r" first_frame_ms
        a="lesson_${r}_first_frame_ms" b="other_${r}_first_frame_ms" s="same_${r}_first_frame_ms"
        row "    round $r" "${!a}" "${!b}" "$(ratio "${!a}" "${!b}")" \
            "$(ratio "${!a}" "${!s}") and $(ratio "${!b}" "${!s}") (same ${!s})"
    done
    echo
fi
row "Work per step, in the shown window, us" "handler" "+ repaint" "" "target: handler under 1000"
row "  build window + FormCreate" "$(work_us build)" ""
row "  build, show, first paint" "$(work_us build+show+paint)" ""
step_rows prompt
us="$(work_us highlight)"
row "  HighlightLine" "$us" "$(work_us highlight+repaint)" "" "$(verdict "$us" 1000)"
echo
row "Against a bare Win32 program, us with repaint" "if-lesson" "bare" "ratio" "target <= 1.20"
floor_row() { # label, operation in bench-step-work, operation in bench-bare-controls, ratio limit
    local us floor ratio_ verdict_=""
    us="$(work_us "$2+repaint")"
    floor="$(floor_us "$3")"
    ratio_="$(ratio "$us" "$floor")"
    [ -n "${4-}" ] && verdict_="$(verdict "$ratio_" "$4")"
    row "$1" "$us" "$floor" "$ratio_" "$verdict_"
}
floor_row "  screen: a line added (EM_REPLACESEL)" screen-add memo-add 1.20
floor_row "  screen: the last line changed (EM_REPLACESEL)" screen-last memo-last 1.20
# The bare button is a child of its window; the lesson's is four windows down.
floor_row "  a button enabled (EnableWindow)" button-enable button-enable
floor_row "  a button disabled (EnableWindow)" button-disable button-disable
echo
pace_rows
pace_row "  bare timer floor, second core idle (ms)" "$work/pace-bare-idle"
pace_row "  bare timer floor, second core busy (ms)" "$work/pace-bare-busy"
echo
row "Size: if-lesson.exe, bytes" "$(stat -c %s "$lesson")"
echo
table_footer tools/bench-windows.sh
