#!/usr/bin/env bash
# The listing on the second page, copied with the keyboard only: Ctrl+Tab
# turns the page (the tabs have the focus at start), Tab enters the text box,
# Ctrl+A and Ctrl+C copy it. The clipboard holds the ten lines byte for byte,
# trailing blanks included, without a newline at the end.
#   listing_copy.sh path/to/if-lesson
. "$(dirname "$0")/lib.sh"

start_desktop
start_app

printf '%s\n' \
    'program lab;' \
    'var x: integer;' \
    'begin' \
    "  write('Введите x: ');" \
    '  readln(x);' \
    '  if (x >= 10) and (x < 100) then' \
    "    writeln('Двузначное число')" \
    '  else ' \
    "    writeln('Не двузначное число');    " \
    'end.' >"$E2E_TMP/expected.txt"
# No newline after the last line.
truncate -s -1 "$E2E_TMP/expected.txt"

# The first page shows the listing rows; remember how that looks.
look crc:50,52,434,290
first_page=${LOOK[0]}

clipboard_mark
xdotool key ctrl+Tab || fail "could not press Ctrl+Tab"
# The page turns: the listing rows are no longer drawn where they were.
for i in $(seq 60); do
    look crc:50,52,434,290
    [ "${LOOK[0]}" != "$first_page" ] && break
    sleep 0.05
done
[ "${LOOK[0]}" != "$first_page" ] || fail "Ctrl+Tab did not turn to the second page"
note "ok: Ctrl+Tab turned the page"
xdotool key Tab ctrl+a ctrl+c || fail "could not press Tab, Ctrl+A, Ctrl+C"
clipboard_to "$E2E_TMP/copied.txt" || fail "nothing was copied"
app_running || fail "the program ended"
if ! cmp "$E2E_TMP/expected.txt" "$E2E_TMP/copied.txt"; then
    echo "--- expected:"; od -c "$E2E_TMP/expected.txt" | tail -n 6
    echo "--- copied:"; od -c "$E2E_TMP/copied.txt" | tail -n 6
    fail "the copied listing is not the program's text"
fi
note "ok: the clipboard holds the listing exactly ($(wc -c <"$E2E_TMP/copied.txt") bytes)"
if [ "$E2E_WINE" = 1 ]; then
    # What Windows programs paste: the same lines, ended the Windows way.
    sed 's/$/\r/' "$E2E_TMP/expected.txt" | head -c -1 >"$E2E_TMP/expected-crlf.txt"
    win_inspect clipboard >"$E2E_TMP/windows.txt" 2>"$E2E_TMP/wininspect.err" \
        || fail "wininspect could not read the clipboard: $(cat "$E2E_TMP/wininspect.err")"
    if ! cmp "$E2E_TMP/expected-crlf.txt" "$E2E_TMP/windows.txt"; then
        echo "--- expected:"; od -c "$E2E_TMP/expected-crlf.txt" | tail -n 6
        echo "--- on the Windows clipboard:"; od -c "$E2E_TMP/windows.txt" | tail -n 6
        fail "the Windows clipboard does not hold the program's text with CR LF line ends"
    fi
    note "ok: the Windows clipboard holds the listing with CR LF ($(wc -c <"$E2E_TMP/windows.txt") bytes)"
fi

# Ctrl+Tab again (the text box has the focus now, so first back to the tabs
# with Shift+Tab) shows the demonstration page again, as it was.
xdotool key shift+Tab ctrl+Tab || fail "could not press Shift+Tab, Ctrl+Tab"
for i in $(seq 60); do
    look crc:50,52,434,290
    [ "${LOOK[0]}" = "$first_page" ] && break
    sleep 0.05
done
[ "${LOOK[0]}" = "$first_page" ] || fail "Shift+Tab, Ctrl+Tab did not bring the first page back"
expect_state 'row=none cell=idle enabled=Start,Auto' "back on the first page"
echo "PASS: the listing copies exactly"
