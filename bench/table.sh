# What the benchmark scripts (tools/bench.sh, tools/bench-windows.sh,
# tools/bench-web.sh) measure with and print their one table with, so that
# the tables read alike and each section is written once. Sourced, not run.
# The scripts set: root (the checkout), work (their temporary folder), runs (start-up runs per
# program), began, built, load_before, load_after; first_frame (the
# first-frame driver) where they call probe.

# --- building --------------------------------------------------------------

# build_benchmarks DIR [CMAKE_OPTION...] -- TARGET...: the Release build of
# the benchmarks in DIR, quiet unless it fails (then its log on stderr and
# status 1); sets build (DIR made absolute) and built (when it ended)
build_benchmarks() {
    local dir="$1" options=()
    shift
    while [ "$#" -gt 0 ] && [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    if ! { cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DIFLESSON_BENCH=ON ${options[@]+"${options[@]}"} &&
        cmake --build "$dir" --parallel "$(nproc)" --target "$@"; } >"$work/build.log" 2>&1; then
        cat "$work/build.log" >&2
        return 1
    fi
    build="$(cd "$dir" && pwd)"
    built=$(date +%s)
}

# --- figures ---------------------------------------------------------------

# probe NAME ARGS...: one start of a program by the first-frame driver, its
# figures appended to "$work/startup" as a line beginning with NAME
probe() {
    local name="$1" line
    shift
    line="$("$first_frame" "$@")" || { echo "$name: no first frame" >&2; exit 1; }
    echo "$name $line" >>"$work/startup"
}

# median NAME FIELD: median of FIELD=value over the lines of "$work/startup"
# that begin with NAME
median() {
    grep "^$1 " "$work/startup" | tr ' ' '\n' | sed -n "s/^$2=//p" | sort -g |
        awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# medians "NAME..." "FIELD...": the median of each FIELD over each NAME's
# runs, in the variable NAME_FIELD (a - in NAME becomes _)
medians() {
    local who field
    for who in $1; do
        for field in $2; do
            printf -v "${who//-/_}_${field}" '%s' "$(median "$who" "$field")"
        done
    done
}

# value FILE KEY [FIRST]: the value of KEY=value in FILE, on the line whose
# first word is FIRST when given; "?" when there is none
value() {
    awk -v key="$2=" -v first="${3-}" '(first == "" || $1 == first) && !found {
            for (i = 1; i <= NF; ++i) if (index($i, key) == 1) {print substr($i, length(key) + 1); found = 1; break}}
        END {if (!found) print "?"}' "$1"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN {print (v !~ /^[0-9.]+$/) ? "?" : (v + 0 <= limit + 0) ? "met" : "MISSED"}'; }
mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
whole() { awk -v v="$1" 'BEGIN {print (v ~ /^[0-9.]+$/) ? sprintf("%.0f", v) : v}'; }

# --- rows --------------------------------------------------------------------

row() { printf '%-50s %10s %10s %8s  %s\n' "$@"; }

# The table's first lines: what was measured, where, under which load.
table_title() {
    echo
    echo "$1 ($(nproc) cores, load average $load_before at start, $load_after at end)"
    echo "Medians. The machine may be shared: absolute times move with its load, ratios much less."
    echo
}

table_footer() { echo "$1 took $(($(date +%s) - began)) s, $((built - began)) s of it building"; }

# pair_row LABEL WHO BASE FIELD [TARGET]: the medians of FIELD (see medians)
# of WHO and BASE, memory in MiB, their ratio and, against a target ratio,
# the verdict
pair_row() {
    local a="${2//-/_}_$4" b="${3//-/_}_$4" r
    a="${!a:-?}" b="${!b:-?}"
    r="$(ratio "$a" "$b")"
    if [ "$4" = vmhwm_kb ]; then
        a="$(mib "$a")" b="$(mib "$b")"
    fi
    row "$1" "$a" "$b" "$r" ${5:+"$(verdict "$r" "$5")"}
}

# startup_rows HEADING BASE_COLUMN TARGET WHO BASE: the start-up section of a
# program started by the first-frame driver, WHO against BASE, the first
# frame's ratio against TARGET
startup_rows() {
    row "Start-up: $1" "if-lesson" "$2" "ratio" "target <= $3"
    pair_row "  first frame on screen, ms ($runs runs each)" "$4" "$5" first_frame_ms "$3"
    pair_row "  window mapped, ms" "$4" "$5" mapped_ms
    pair_row "  processor time, ms" "$4" "$5" cpu_ms
}

# memory_row WHO BASE [TARGET]
memory_row() { pair_row "Memory: peak resident (VmHWM), MiB" "$1" "$2" vmhwm_kb "${3-}"; }

# step_rows WORD: the ExecuteStep rows of the work section, from the script's
# own work_us NAME (a figure in microseconds); state 1 includes the WORD the
# step asks with.
step_rows() {
    local step label us ok
    for step in 0 1 2 10 20 70; do
        label="  ExecuteStep, state $step"
        [ "$step" = 1 ] && label="  ExecuteStep, state 1 (includes the $1)"
        us="$(work_us "step$step")"
        ok="$(verdict "$us" 1000)"
        [ "$step" = 1 ] && ok="$ok (with the $1)"
        row "$label" "$us" "$(work_us "step$step+repaint")" "" "$ok"
    done
}

pace_heading() { row "Pace: $1" "median|e|" "worst|e|" "median e" "target <= 1 / <= 5 ms"; }

# pace_row LABEL FILE [FIRST]: the pace figures of FILE (on its line that
# begins with FIRST, if given), in ms: the median and worst size of the
# error, the median error and the verdicts
pace_row() {
    local m w
    m="$(value "$2" median_abs_error_ms "${3-}")"
    w="$(value "$2" worst_abs_error_ms "${3-}")"
    row "$1" "$m" "$w" "$(value "$2" median_error_ms "${3-}")" "$(verdict "$m" 1) / $(verdict "$w" 5)"
}

# The pace section of a one-second automatic run, from "$work/pace-idle" and
# "$work/pace-busy".
pace_rows() {
    pace_heading "20 automatic steps, 1000 ms interval"
    pace_row "  second core idle (ms)" "$work/pace-idle"
    pace_row "  second core busy (ms)" "$work/pace-busy"
}
