#!/usr/bin/env bash
# Checks that an ELF program was built hardened: a position-independent
# executable, full RELRO (the relocation table read-only and every symbol bound
# at start-up), the stack protector, and fortified libc calls. Prints one line
# per property and exits 1 if any is missing.
#   tools/check-hardening.sh build/if-lesson
set -uo pipefail

if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PROGRAM" >&2
    exit 2
fi
program="$1"
command -v readelf >/dev/null || { echo "readelf is missing (binutils)" >&2; exit 2; }

header="$(readelf -h "$program")" || exit 2
dynamic="$(readelf -d "$program")" || exit 2
segments="$(readelf -lW "$program")" || exit 2
# Only the program's own imports: what the libraries it loads use does not count.
imports="$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')" || exit 2

failed=0
report() { # name, ok (0/1), detail
    if [ "$2" -eq 0 ]; then
        printf 'ok      %-18s %s\n' "$1" "$3"
    else
        printf 'MISSING %-18s %s\n' "$1" "$3"
        failed=1
    fi
}

type="$(printf '%s\n' "$header" | awk -F: '$1 ~ /^ *Type$/ { sub(/^ +/, "", $2); print $2 }')"
# A shared object is DYN too; a PIE also asks for a program interpreter.
printf '%s\n' "$type" | grep -q '^DYN' && printf '%s\n' "$segments" | grep -q 'INTERP'
report "PIE" $? "ELF type: ${type:-?}"

printf '%s\n' "$segments" | grep -q 'GNU_RELRO'
report "RELRO" $? "GNU_RELRO segment"

printf '%s\n' "$dynamic" | grep -Eq '\(BIND_NOW\)|\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b'
report "BIND_NOW" $? "$(printf '%s\n' "$dynamic" | grep -E '\((BIND_NOW|FLAGS|FLAGS_1)\)' | sed 's/^ *//; s/  */ /g' | paste -sd';' -)"

printf '%s\n' "$imports" | grep -qx '__stack_chk_fail'
report "stack protector" $? "imports __stack_chk_fail"

fortified="$(printf '%s\n' "$imports" | grep -E '^__[a-z0-9_]+_chk$' | grep -vx '__stack_chk_fail' | sort -u | paste -sd' ' -)"
[ -n "$fortified" ]
report "FORTIFY_SOURCE" $? "fortified imports: ${fortified:-none}"

exit "$failed"
