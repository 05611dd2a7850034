# What the benchmark scripts (tools/bench.sh, tools/bench-windows.sh,
# tools/bench-web.sh) print their one table with, so that the tables read
# alike. Sourced, not run.

# median NAME FIELD: median of FIELD=value over the lines of "$work/startup"
# that begin with NAME
median() {
    grep "^$1 " "$work/startup" | tr ' ' '\n' | sed -n "s/^$2=//p" | sort -g |
        awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN {print (v !~ /^[0-9.]+$/) ? "?" : (v + 0 <= limit + 0) ? "met" : "MISSED"}'; }
mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
row() { printf '%-50s %10s %10s %8s  %s\n' "$@"; }
