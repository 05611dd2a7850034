#!/bin/bash
# Runs a Windows test program under Wine, on a private X server, in a fresh
# prefix: its output as it prints it, its exit status as ours (77 when Wine
# or the X server is missing).
#
#   under_wine.sh program.exe [arguments...]

. "$(dirname "${BASH_SOURCE[0]}")/../win32/lib.sh"

[ $# -ge 1 ] || fail "usage: under_wine.sh program.exe [arguments...]"
[ -f "$1" ] || fail "no program '$1'"
win_need_wine
win_start_x
win_prefix
win_wine "$@"
status=$?
note "exit status $status"
exit "$status"
