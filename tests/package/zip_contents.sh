#!/usr/bin/env bash
# The zip for running without installing, as a teacher uses it from a stick:
#   zip_contents.sh if-lesson-VERSION-windows-x64.zip if-lesson.exe README.md debian-copyright
# 1. It holds the program, the README and the licence and nothing else: the
#    program and the README byte for byte as built and written, the licence
#    the copyright line and licence text of res/debian/copyright's Files: *.
# 2. Unpacked onto a drive of its own (E:) in a fresh Wine prefix, the
#    program opens the lesson window from there, closes with status 0 and
#    leaves nothing on the stick.
set -u -o pipefail
. "$(dirname "$0")/../win32/lib.sh"

usage='usage: zip_contents.sh PACKAGE.zip PROGRAM.exe README.md COPYRIGHT'
zip=${1:?$usage}
exe=${2:?$usage}
readme=${3:?$usage}
copyright=${4:?$usage}
[ -f "$zip" ] || fail "no package $zip"
need_tools unzip cmp

# ------------------------------------------------------------ 1. contents

entries=$(unzip -Z1 "$zip" | sort | tr '\n' ' ') || fail "unzip cannot read $zip"
[ "$entries" = 'COPYRIGHT.txt README.md if-lesson.exe ' ] || fail "the zip holds: $entries"
stick="$WIN_TMP/stick"
mkdir -p "$stick"
unzip -q "$zip" -d "$stick" || fail "cannot unpack $zip"
cmp -s "$stick/if-lesson.exe" "$exe" || fail "the program in the zip differs from $exe"
cmp -s "$stick/README.md" "$readme" || fail "the README in the zip differs from $readme"

# The licence file, rebuilt here from the copyright file: "Copyright" and the
# Files: * paragraph's copyright line, then the stand-alone License paragraph
# of its licence with the one-space indent removed and " ." as a blank line.
expected=$(awk '
    /^Files: / { files = ($2 == "*"); next }
    /^$/ { files = 0; in_text = 0; next }
    files && /^Copyright: / { sub(/^Copyright: /, ""); holder = $0; next }
    files && /^License: / { license = $2; next }
    /^License: / && !files { in_text = ($2 == license); next }
    in_text && /^ / { line = substr($0, 2); text = text (line == "." ? "" : line) "\n" }
    END { printf "if-lesson\n\nCopyright %s\n\nLicense: %s\n\n%s", holder, license, text }' "$copyright")
grep -F 'Permission is hereby granted' <<<"$expected" >/dev/null || fail "no licence text found in $copyright"
got=$(tr -d '\r' <"$stick/COPYRIGHT.txt")
[ "$got" = "$expected" ] || fail "COPYRIGHT.txt differs from the copyright file:$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$got"))"
# Windows line ends throughout, for Notepad on any version.
lines=$(wc -l <"$stick/COPYRIGHT.txt")
crlf=$(grep -c $'\r$' "$stick/COPYRIGHT.txt")
[ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] || fail "COPYRIGHT.txt: $crlf of $lines lines end in CR LF"
note "zip: $entries- program and README as built, licence as in the copyright file"

# ------------------------------------------------------- 2. run from a stick

win_need_wine
win_start_x
win_prefix
ln -s "$stick" "$WINEPREFIX/dosdevices/e:" || fail "cannot map the stick as E:"
before=$(cd "$stick" && find . -printf '%p %s %T@\n' | sort)
WIN_RUN_DIR=$stick win_start_lesson 'E:\if-lesson.exe'
win_screenshot "$WIN_TMP/stick.png"
win_close_lesson
after=$(cd "$stick" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the program changed the stick:$(diff <(echo "$before") <(echo "$after"))"
note "ran from E:, closed with status 0, the stick unchanged"
echo "PASS: $(basename "$zip")"
