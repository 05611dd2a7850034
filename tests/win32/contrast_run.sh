#!/bin/bash
# Runs a Windows test program under Wine, on a private X server, in a fresh
# prefix whose desktop colours are Wine's own, or with --scheme those of a
# .reg file, imported into the prefix's registry before the program starts,
# as a desktop's colour scheme is there when a program starts. The files of
# --scheme, --switch and --switch-standard reach the program as Windows
# paths; its exit status is ours (77 when Wine or the X server is missing).
#
#   contrast_run.sh program.exe [--scheme FILE.reg] [--switch FILE.reg]
#                   [--switch-standard FILE.reg] [arguments...]

. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

[ $# -ge 1 ] || fail "usage: contrast_run.sh program.exe [--scheme FILE.reg] [--switch FILE.reg] [--switch-standard FILE.reg] [arguments...]"
program=$1
shift
[ -f "$program" ] || fail "no program '$program'"

# A fresh prefix's drive Z: is the root folder.
windows_path() {
    local path
    path=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    printf 'Z:%s' "${path//\//\\}"
}

win_need_wine
win_start_x
win_prefix
args=()
while [ $# -gt 0 ]; do
    case $1 in
    --scheme | --switch | --switch-standard)
        [ $# -ge 2 ] && [ -f "$2" ] || fail "$1 needs a .reg file"
        if [ "$1" = --scheme ]; then
            win_reg import "$(windows_path "$2")" >"$WIN_TMP/reg.log" 2>&1 \
                || { cat "$WIN_TMP/reg.log"; fail "could not import $2"; }
            note "the desktop's colours from $(basename "$2")"
        fi
        args+=("$1" "$(windows_path "$2")")
        shift 2
        ;;
    *)
        args+=("$1")
        shift
        ;;
    esac
done
win_wine "$program" "${args[@]}"
status=$?
note "exit status $status"
exit "$status"
