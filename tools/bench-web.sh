#!/usr/bin/env bash
# The page's benchmarks, beside tools/bench.sh's and tools/bench-windows.sh's:
# builds the page and its step benchmark in build-bench-web/ (or the folder
# given; Release) and prints one table in the same style, measured in Debian's
# headless Chromium: the size of the one file, its start against a page with
# one line of text, what each step costs, how closely an automatic run keeps
# its pace and what it keeps the page's main thread busy, and whether a
# thousand runs leave the page as they found it.
# Figures, not tests: nothing here passes or fails. Every time is taken inside
# the page with performance.now(), but the main thread's, which is the
# browser's count of its tasks; on a shared machine read the medians and
# ratios rather than the absolute times. Beside the steps' and the pace's
# rows, the floor's: the same changes made by a plain page
# (bench/web/floor.py), what no program behind the page goes below; beside
# the start's, that page's markup with no script.
#
#   BENCH_RUNS=N  start-up runs per page (default 15, at least 10)
#   BENCH_SOAK=N  runs by hand for the memory rows (default 1000)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
cd "$root"
"$here/setup.sh" web-build chromium
. "$root/bench/table.sh"

build="${1:-build-bench-web}"
runs="${BENCH_RUNS:-15}"
[ "$runs" -ge 10 ] || runs=10
soak="${BENCH_SOAK:-1000}"
pace_runs=8 # four ticks a run
began=$(date +%s)
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

# Chromium is driven with Debian's Selenium, which the first python3 here
# may not have.
python=""
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import selenium' 2>/dev/null; then
        python="$candidate"
        break
    fi
done
[ -n "$python" ] || { echo "no Python with Selenium (package python3-selenium)" >&2; exit 1; }
figures=("$python" "$root/bench/web/figures.py")

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# As tools/build-web.sh builds it, with the benchmark page and without the
# tests, which no figure needs.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
toolchain=$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
if ! { cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DIFLESSON_BACKEND=web \
        -DCMAKE_BUILD_TYPE=Release -DIFLESSON_BENCH=ON -DBUILD_TESTING=OFF &&
    cmake --build "$build" --parallel 3 --target if-lesson web-zip bench-page-step-work; } \
    >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
fi
build="$(cd "$build" && pwd)"
built=$(date +%s)
page="$build/if-lesson.html"
version=$(sed -n 's/^project(if-lesson VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip="$build/if-lesson-$version-web.zip"

# --- size ------------------------------------------------------------------
raw_bytes=$(stat -c %s "$page")
gzip_bytes=$(gzip -9 -c "$page" | wc -c)
zip_bytes=$(stat -c %s "$zip")
kb() { awk -v b="$1" 'BEGIN {printf "%.1f", b / 1000}'; }

# --- start-up --------------------------------------------------------------
# The yardstick: a page with one line of text, the lesson's title.
cat >"$work/baseline.html" <<'EOF'
<!DOCTYPE html>
<html lang="ru">
<head><meta charset="utf-8"><title>Условный оператор</title></head>
<body><p>Условный оператор. Двузначное ли число?</p></body>
</html>
EOF
"${figures[@]}" start "$page" "$work/baseline.html" --runs "$runs" >"$work/startup"
medians "lesson bare" "first_frame_ms shown_ms first_paint_ms dom_loaded_ms load_ms wasm_start_ms wasm_ready_ms read_ms parsed_ms compiled_ms instantiated_ms"

# --- work per step ---------------------------------------------------------
"${figures[@]}" steps "$build/bench/bench-page-step-work.html" >"$work/work" ||
    { cat "$work/work" >&2; exit 1; }
# work_us OPERATION FIELD: that figure of the operation, in microseconds
work_us() { value "$work/work" "$2" "$1"; }
# The floor: a plain page with the lesson's elements whose steps make the
# very changes that the lesson's recorded steps made (bench/web/floor.py),
# measured by the same driver.
"$python" "$root/bench/web/floor.py" "$work/work" "$work/floor.html" "$work/floor-start.html"
"${figures[@]}" steps "$work/floor.html" >"$work/floor" || { cat "$work/floor" >&2; exit 1; }
floor_us() { value "$work/floor" "$2" "$1"; }
# The start's floor: the lesson's window as plain markup with no script,
# against the one-line page again.
"${figures[@]}" start "$work/floor-start.html" "$work/baseline.html" --runs "$runs" |
    sed -n 's/^lesson /floor-start /p; s/^bare /floor-bare /p' >>"$work/startup"
medians "floor-start floor-bare" "first_frame_ms shown_ms"
clock_us="$(sed -n 's/^clock_us=//p' "$work/work")"

# --- pace ------------------------------------------------------------------
for interval in 1000 400; do
    "${figures[@]}" pace "$page" --runs "$pace_runs" --pace "$interval" >"$work/pace-$interval"
    "${figures[@]}" pace "$work/floor.html" --runs "$pace_runs" --pace "$interval" >"$work/floor-pace-$interval"
done

# --- memory ----------------------------------------------------------------
"${figures[@]}" memory "$page" --runs "$soak" >"$work/memory"
memory() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" "$work/memory"; }

load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

# --- the table -------------------------------------------------------------
table_title "if-lesson in $(chromium --version 2>/dev/null | awk 'NR == 1 {print $1, $2}'), headless"
row "Size: if-lesson.html, KB (1000 bytes)" "raw" "gzip -9" "" "target gzip <= 60"
row "  the page, one file" "$(kb "$raw_bytes")" "$(kb "$gzip_bytes")" "" "$(verdict "$(kb "$gzip_bytes")" 60)"
row "  if-lesson-$version-web.zip" "$(kb "$zip_bytes")" ""
echo
row "Start-up: navigation to first frame, file://" "if-lesson" "one line" "ratio" "target <= 1.25"
pair_row "  first frame, lesson ready, ms ($runs runs each)" lesson bare first_frame_ms 1.25
pair_row "    the floor, its window as a plain page, no script" floor-start floor-bare first_frame_ms
pair_row "  shown with the focus on the tabs, ms" lesson bare shown_ms
pair_row "  first contentful paint, the browser's, ms" lesson bare first_paint_ms
pair_row "  DOMContentLoaded handled, ms" lesson bare dom_loaded_ms
pair_row "  load event handled, ms" lesson bare load_ms
row "  Where the lesson's start goes, ms from navigation" "if-lesson" "one line"
row "    the file read" "$lesson_read_ms" "$bare_read_ms"
row "    the page parsed, its script run" "$lesson_parsed_ms" "$bare_parsed_ms"
row "    its WebAssembly inflated and compiled, as one stream" "$lesson_compiled_ms" ""
row "    instantiated, the program starts" "$lesson_instantiated_ms" ""
row "    the window built and shown, the focus on the tabs" "$lesson_shown_ms" "$bare_shown_ms"
row "    its first frame drawn (layout, paint)" "$lesson_first_frame_ms" "$bare_first_frame_ms"
echo
row "Work per step, in the shown page, us (clock ${clock_us:-?})" "median" "worst" "+layout" "target: median < 200, worst < 1000"
row "  build window + FormCreate" "$(work_us build median_us)" "$(work_us build worst_us)" \
    "$(work_us build+layout median_us)"
row "  build and show" "$(work_us build+show median_us)" "$(work_us build+show worst_us)" \
    "$(work_us build+show+layout median_us)"
for step in 0 1 2 10 20 70 highlight; do
    name="step$step"
    label="  ExecuteStep, state $step"
    case "$step" in
    1) label="  ExecuteStep, state 1 (includes the prompt)" ;;
    highlight) name=highlight label="  HighlightLine" ;;
    esac
    m="$(work_us "$name" median_us)"
    w="$(work_us "$name" worst_us)"
    row "$label" "$m" "$w" "$(work_us "$name+layout" median_us)" "$(verdict "$m" 200) / $(verdict "$w" 1000)"
    row "    of it the program's, before the page call" "$(work_us "$name-program" median_us)" \
        "$(work_us "$name-program" worst_us)"
    f="$(floor_us "$name" median_us)"
    row "    the floor, a plain page" "$f" "$(floor_us "$name" worst_us)" "$(floor_us "$name+layout" median_us)" \
        "the lesson $(ratio "$m" "$f") x"
    if [ "$step" = 1 ]; then
        for part in shown after-ok; do
            label="    until the prompt is shown"
            [ "$part" = after-ok ] && label="    from its OK to the step's end"
            m="$(work_us "step1-$part" median_us)"
            f="$(floor_us "step1-$part" median_us)"
            row "$label" "$m" "$(work_us "step1-$part" worst_us)"
            row "      the floor" "$f" "$(floor_us "step1-$part" worst_us)" "" "the lesson $(ratio "$m" "$f") x"
        done
    fi
done
echo
pace_heading "$((4 * pace_runs)) automatic steps an interval"
for interval in 1000 400; do
    what="$interval ms"
    [ "$interval" = 400 ] && what="400 ms (?pace=400)"
    for kind in ticks steps; do
        label="  $what, tick reaches the page (ms)"
        [ "$kind" = steps ] && label="  $what, step seen done (ms)"
        pace_row "$label" "$work/pace-$interval" "$kind$interval"
        pace_row "    the floor, a plain page" "$work/floor-pace-$interval" "$kind$interval"
    done
    row "  $what, main thread busy (ms)" \
        "$(value "$work/pace-$interval" ms_per_interval "busy$interval")"
    row "    the floor, a plain page" "$(value "$work/floor-pace-$interval" ms_per_interval "busy$interval")"
done
echo
row "Memory: $soak runs by hand after 200, forced GC" "before" "after" "a run" "target: flat, < 1 KiB a run"
heap_run="$(memory heap_per_run)"
row "  JavaScript heap, KiB" "$(mib "$(memory heap_before)")" "$(mib "$(memory heap_after)")" \
    "${heap_run} B" "$(awk -v b="$heap_run" 'BEGIN {print (b < 1024) ? "met" : "MISSED"}')"
row "  the same, the second half's runs only" "$(mib "$(memory heap_middle)")" "$(mib "$(memory heap_after)")" \
    "$(memory heap_per_run_second_half) B"
row "  the elements' heap (the browser's), KiB" "$(mib "$(memory dom_heap_before)")" "$(mib "$(memory dom_heap_after)")" \
    "$(awk -v a="$(memory dom_heap_before)" -v b="$(memory dom_heap_after)" -v n="$soak" 'BEGIN {printf "%.1f B", (b - a) / n}')"
elements_before="$(memory elements_before)"
elements_after="$(memory elements_after)"
row "  elements on the page" "$elements_before" "$elements_after" "" \
    "$([ "$elements_before" = "$elements_after" ] && echo met || echo MISSED)"
wasm_before="$(memory wasm_before)"
wasm_after="$(memory wasm_after)"
row "  WebAssembly memory, KiB" "$(mib "$wasm_before")" "$(mib "$wasm_after")" "" \
    "$([ "$wasm_before" = "$wasm_after" ] && echo met || echo MISSED)"
row "  highest byte written in it, KiB" "$(mib "$(memory wasm_top_before)")" "$(mib "$(memory wasm_top_after)")"
row "  the runs took, s" "" "$(memory seconds)"
echo
table_footer tools/bench-web.sh
