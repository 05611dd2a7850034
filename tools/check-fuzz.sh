#!/usr/bin/env bash
# Runs a libFuzzer target from fuzz/ for a bounded time, starting from the
# committed seeds, and fails on the first difference from its reference or
# crash. New inputs go to a scratch corpus, never into fuzz/corpus; the input
# that failed is kept beside the fuzzer as crash-*.
#   tools/check-fuzz.sh build-fuzz/fuzz/fuzz_strtointdef [SECONDS]
set -euo pipefail

if [ "$#" -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 FUZZER [SECONDS]" >&2
    exit 2
fi
fuzzer="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
seconds="${2:-30}"
root="$(cd "$(dirname "$0")/.." && pwd)"
name="$(basename "$fuzzer")"
name="${name#fuzz_}"
seeds="$root/fuzz/corpus"
dict="$root/fuzz/$name.dict"
artifacts="$(dirname "$fuzzer")/artifacts"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$artifacts"

args=(-max_total_time="$seconds" -print_final_stats=1 -max_len=512 -timeout=10
      -artifact_prefix="$artifacts/")
[ -f "$dict" ] && args+=(-dict="$dict")

set +e
"$fuzzer" "${args[@]}" "$work/corpus" "$seeds" >"$work/log" 2>&1
status=$?
set -e

executed="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)"
if [ "$status" -ne 0 ]; then
    grep -v '^#[0-9]' "$work/log" | tail -n 40 >&2
    echo "$name: the fuzzer failed (status $status) after ${executed:-?} executions; input in $artifacts" >&2
    exit 1
fi
if [ -z "$executed" ] || [ "$executed" -eq 0 ]; then
    tail -n 20 "$work/log" >&2
    echo "$name: the fuzzer ran no input" >&2
    exit 1
fi
echo "$name: no difference in $executed executions over ${seconds} s ($(find "$work/corpus" -type f | wc -l) new corpus inputs)"
