#!/usr/bin/env bash
# Prints the first plain bookworm source of this machine's apt configuration
# (deb822 files first, then sources.list), for debootstrap to fetch from.
# Prints nothing and exits 1 when there is none.
set -uo pipefail
{
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
             {
                 types = ""; uris = ""; suites = ""
                 for (i = 1; i <= NF; i++) {
                     if ($i ~ /^Types:/) types = $i
                     if ($i ~ /^URIs:/) uris = $i
                     if ($i ~ /^Suites:/) suites = $i
                 }
                 if (types ~ /[ \t]deb([ \t]|$)/ && suites ~ /[ \t]bookworm([ \t]|$)/) {
                     split(uris, u, /[ \t]+/); print u[2]; exit
                 }
             }' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -E 's/\[[^]]*\]//' /etc/apt/sources.list |
            awk '$1 == "deb" && $3 == "bookworm" { print $2 }'
    fi
} | head -n 1 | grep .
