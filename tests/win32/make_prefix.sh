#!/usr/bin/env bash
# Makes the Wine prefix that every Windows test of the build copies
# (WIN_PREFIX_CACHE), once and before any of them starts: the set-up of
# their fixture. Skipped (77) without Wine or an X server, as they are.
#   make_prefix.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

win_need_wine
win_start_x
start=$(now_ms)
win_prefix_cache
note "the prefix is ready in $(($(now_ms) - start)) ms ($(cat "$WIN_PREFIX_CACHE/.if-lesson-prefix"))"
