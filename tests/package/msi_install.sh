#!/usr/bin/env bash
# The installer as a school's administrator runs it, in a fresh Wine prefix:
#   msi_install.sh if-lesson-VERSION-x64.msi if-lesson.exe if-lesson.ico
# 1. msiexec /i /qn installs without a question; the program (byte for byte
#    the one built), the Start menu shortcut and the uninstall entry are
#    there; the shortcut starts the lesson window, which closes with status 0.
# 2. msiexec /x /qn leaves nothing: no files, folders, shortcut or keys; the
#    prefix's files and registry values are as before the install.
# 3. A newer version replaces this one in place; this one then refuses to
#    replace the newer; uninstalling the newer leaves nothing either.
set -u -o pipefail
PKG_HERE=$(cd "$(dirname "$0")" && pwd)
. "$PKG_HERE/../win32/lib.sh"

msi=${1:?usage: msi_install.sh PACKAGE.msi PROGRAM.exe ICON.ico}
exe=${2:?usage: msi_install.sh PACKAGE.msi PROGRAM.exe ICON.ico}
ico=${3:?usage: msi_install.sh PACKAGE.msi PROGRAM.exe ICON.ico}
[ -f "$msi" ] || fail "no package $msi"
need_tools msiinfo msibuild iconv cmp

win_need_wine
win_start_x
win_prefix

# -------------------------------------------------------- what the package says

property() { msiinfo export "$1" Property | awk -F '\t' -v p="$2" '$1 == p {sub(/\r$/, "", $2); print $2}'; }
product_code=$(property "$msi" ProductCode)
version=$(property "$msi" ProductVersion)
name=$(property "$msi" ProductName)
[ "$name" = 'Условный оператор' ] || fail "ProductName is '$name'"
[ "$(property "$msi" ALLUSERS)" = 1 ] || fail "the package does not install for all users (ALLUSERS)"
[ "$(msiinfo export "$msi" _ForceCodepage | tr -d '\r\000' | tail -n 1)" = $'1251\t_ForceCodepage' ] \
    || fail "the package's database is not in code page 1251"
# Windows leaves an emptied Start menu folder behind unless the package says
# to remove it (Wine's msiexec removes it anyway, so this is read, not seen):
# a RemoveFile row without a file name for the folder, on uninstall (2).
msiinfo export "$msi" RemoveFile | tr -d '\r' | awk -F '\t' 'NR > 3 && $3 == "" && $4 == "ProgramMenuDir" && $5 == 2 {found = 1}
    END {exit !found}' || fail "the package does not remove its Start menu folder on uninstall (RemoveFile)"
note "package: $name $version, product $product_code"

drive=$(win_drive_c)
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
program_dir="$drive/Program Files/if-lesson"
mkdir -p "$drive/packages"
cp "$msi" "$drive/packages/if-lesson.msi"

# An msiexec log as UTF-8 text (Wine writes it in the ANSI code page, Windows
# in UTF-16 when asked).
read_log() {
    if [ "$(head -c 2 "$1" | od -An -tx1 | tr -d ' ')" = fffe ]; then
        iconv -f UTF-16 -t UTF-8 "$1"
    else
        iconv -f CP1251 -t UTF-8 "$1"
    fi | tr -d '\r'
}

# msiexec with a verbose log; fails with the log's last lines unless it
# returns `expected` (0 unless given).
msiexec() {
    local expected=$1 log=$2 status
    shift 2
    win_wine "$(win_system_program msiexec)" "$@" /qn /l*v "C:\\packages\\$log" >"$WIN_TMP/msiexec.out" 2>&1
    status=$?
    if [ "$status" -ne "$expected" ]; then
        cat "$WIN_TMP/msiexec.out"
        read_log "$drive/packages/$log" | tail -n 30
        fail "msiexec $* returned $status, expected $expected"
    fi
}

# A registry key exported as UTF-8 text to $WIN_TMP/key.reg; false when the
# key is not there.
export_key() {
    rm -f "$drive/packages/key.reg"
    win_reg export "$1" 'C:\packages\key.reg' /y >/dev/null 2>&1 || return 1
    iconv -f UTF-16 -t UTF-8 "$drive/packages/key.reg" | tr -d '\r' >"$WIN_TMP/key.reg"
}

# The text of value `name` in $WIN_TMP/key.reg (REG_SZ values only).
reg_value() {
    sed -n "s/^\"$1\"=\"\\(.*\\)\"\$/\\1/p" "$WIN_TMP/key.reg" | sed 's/\\\\/\\/g'
}

# The Start menu folder msiexec resolved for the package, on this side.
# Windows puts an install for all users into ProgramData's menu; Wine's
# msiexec always into the user's.
menu_folder() {
    local folder
    folder=$(read_log "$drive/packages/$1" | sed -n 's/^Property(S): ProgramMenuFolder = C:\\\(.*\)$/\1/p' | tail -n 1)
    [ -n "$folder" ] || fail "the install log names no ProgramMenuFolder"
    printf '%s/%s\n' "$drive" "$(printf '%s' "$folder" | tr '\\' '/' | sed 's:/$::')"
}

expect_installed() { # version product-code log
    local v=$1 code=$2 log=$3
    [ -d "$program_dir" ] || fail "no folder $program_dir"
    local files
    files=$(cd "$program_dir" && find . -mindepth 1 | sort | tr '\n' ' ')
    [ "$files" = './if-lesson.exe ' ] || fail "Program Files\\if-lesson holds: $files"
    cmp -s "$program_dir/if-lesson.exe" "$exe" || fail "the installed program differs from $exe"

    menu=$(menu_folder "$log")
    shortcut_dir="$menu/if-lesson"
    shortcut="$shortcut_dir/Условный оператор.lnk"
    files=$(cd "$shortcut_dir" 2>/dev/null && find . -mindepth 1 | sort | tr '\n' ' ')
    [ "$files" = './Условный оператор.lnk ' ] || fail "the Start menu folder $shortcut_dir holds: '$files'"
    # Target, description, relative path, working folder, arguments, icon.
    local link
    link=$(python3 "$PKG_HERE/lnk.py" "$shortcut") || fail "cannot read the shortcut"
    local link_fields=("$(cut -f1 <<<"$link")" "$(cut -f2 <<<"$link")" "$(cut -f3 <<<"$link")" "$(cut -f4 <<<"$link")")
    [ "${link_fields[0],,}" = 'c:\program files\if-lesson\if-lesson.exe' ] \
        || fail "the shortcut points to '${link_fields[0]}', not C:\\Program Files\\if-lesson\\if-lesson.exe"
    [ "${link_fields[1]}" = 'Демонстрация условного оператора: двузначное ли число?' ] \
        || fail "the shortcut's description is '${link_fields[1]}'"
    [ "${link_fields[3],,}" = 'c:\program files\if-lesson' ] || [ "${link_fields[3],,}" = 'c:\program files\if-lesson\' ] \
        || fail "the shortcut's working folder is '${link_fields[3]}'"

    export_key "$uninstall_key\\$code" || fail "no uninstall entry $uninstall_key\\$code"
    [ "$(reg_value DisplayName)" = 'Условный оператор' ] || fail "DisplayName '$(reg_value DisplayName)'"
    [ "$(reg_value DisplayVersion)" = "$v" ] || fail "DisplayVersion '$(reg_value DisplayVersion)', expected $v"
    [ "$(reg_value Publisher)" = 'if-lesson developers' ] || fail "Publisher '$(reg_value Publisher)'"
    # The product's icon (ARPPRODUCTICON), kept by Windows Installer for
    # Apps & features: the program's icon file.
    export_key 'HKLM\Software\Classes\Installer\Products' || fail "no registered products"
    local icon
    icon=$(reg_value ProductIcon | grep -F "$code" | head -n 1)
    [ -n "$icon" ] || fail "no ProductIcon for $code"
    icon="$drive/$(printf '%s' "${icon#C:\\}" | tr '\\' '/')"
    cmp -s "$icon" "$ico" || fail "the product icon $icon is not the program's icon"
    # The shortcut's stand-in key path.
    win_reg query 'HKLM\Software\if-lesson' /v StartMenuShortcut 2>/dev/null | tr -d '\r' | grep -E 'REG_DWORD +0x1$' >/dev/null \
        || fail "no HKLM\\Software\\if-lesson StartMenuShortcut"
    note "installed $v: program, shortcut '${shortcut#"$drive"/}', uninstall entry, product icon"
}

expect_removed() { # product-code log
    local code=$1
    [ ! -e "$program_dir" ] || fail "uninstall left $(cd "$program_dir/.." && find if-lesson | tr '\n' ' ')"
    [ ! -e "$shortcut_dir" ] || fail "uninstall left the Start menu folder: $(find "$shortcut_dir" | tr '\n' ' ')"
    local left
    left=$(find "$drive" -name '*.lnk' -path '*Start Menu*' -newer "$drive/packages/if-lesson.msi" 2>/dev/null)
    [ -z "$left" ] || fail "uninstall left shortcuts: $left"
    ! export_key "$uninstall_key\\$code" || fail "uninstall left the entry $uninstall_key\\$code"
    ! export_key 'HKLM\Software\if-lesson' || fail "uninstall left HKLM\\Software\\if-lesson"
    [ ! -e "$drive/windows/Installer/$code" ] || fail "uninstall left the product's icon folder"
}

# The prefix's files (but C:\packages) and every value under HKLM\Software
# and HKCU\Software, one line each, as `name`.
snapshot() {
    (cd "$drive" && find . -path ./packages -prune -o -print | sort) >"$WIN_TMP/files.$1"
    local hive
    for hive in HKLM HKCU; do
        win_reg export "$hive\\Software" "C:\\packages\\$hive.reg" /y >/dev/null 2>&1 \
            || fail "cannot export $hive\\Software"
    done
    for hive in HKLM HKCU; do
        iconv -f UTF-16 -t UTF-8 "$drive/packages/$hive.reg"
    done | tr -d '\r' \
        | awk '/\\$/ {sub(/\\$/, ""); joined = joined $0; next}
               {line = joined $0; joined = ""}
               line ~ /^Windows Registry Editor/ {key = ""; next}
               line ~ /^\[/ {key = line; next}
               line != "" && key != "" {print key "\t" line}' | sort >"$WIN_TMP/values.$1"
}

# Nothing of the product is left anywhere in the prefix: the same files and
# values as in snapshot `name`, but Windows Installer's own empty folder.
expect_as_before() {
    local now=after-$1 changed
    snapshot "$now"
    changed=$(diff "$WIN_TMP/files.$1" "$WIN_TMP/files.$now" | grep '^[<>]' | grep -vxF '> ./windows/Installer')
    [ -z "$changed" ] || fail "the prefix's files differ from before the install:"$'\n'"$changed"
    changed=$(diff "$WIN_TMP/values.$1" "$WIN_TMP/values.$now" | grep '^[<>]')
    [ -z "$changed" ] || fail "the registry differs from before the install:"$'\n'"$changed"
}

# ------------------------------------------------------------ 1. install

snapshot fresh

t=$(now_ms)
msiexec 0 install.log /i 'C:\packages\if-lesson.msi'
note "installed in $(($(now_ms) - t)) ms"
expect_installed "$version" "$product_code" install.log

# Started as a person starts it: from the Start menu's shortcut.
windows_link="C:\\${shortcut#"$drive"/}"
windows_link=${windows_link//\//\\}
win_start_lesson start /wait "$windows_link"
win_screenshot "$WIN_TMP/installed.png"
win_close_lesson
note "started from the shortcut, closed, status 0"

# ---------------------------------------------------------- 2. uninstall

t=$(now_ms)
msiexec 0 uninstall.log /x 'C:\packages\if-lesson.msi'
note "uninstalled in $(($(now_ms) - t)) ms"
expect_removed "$product_code"
expect_as_before fresh
note "uninstall left nothing: the prefix's files and registry as before"

# ----------------------------------------------------- 3. a newer version

# The same package as version x.y.(z+1), as wixl writes the next release: a
# new product and package code, the same UpgradeCode, the upgrade rows'
# bounds at the new version.
IFS=. read -r major minor patch <<<"$version"
newer_version="$major.$minor.$((patch + 1))"
guid() { python3 -c 'import uuid; print("{%s}" % str(uuid.uuid4()).upper())'; }
newer_code=$(guid)
queries=(-q "UPDATE \`Property\` SET \`Value\` = '$newer_version' WHERE \`Property\` = 'ProductVersion'"
         -q "UPDATE \`Property\` SET \`Value\` = '$newer_code' WHERE \`Property\` = 'ProductCode'")
# Upgrade rows: UpgradeCode VersionMin VersionMax Language Attributes Remove
# ActionProperty; wixl leaves Language and Remove empty.
upgrade_sql=$(msiinfo export "$msi" Upgrade | tr -d '\r' | tail -n +4 | awk -F '\t' -v old="$version" -v new="$newer_version" '
    $4 != "" || $6 != "" { print "unexpected row: " $0; exit 1 }
    {
        vmin = $2 == old ? new : $2; vmax = $3 == old ? new : $3
        printf "DELETE FROM `Upgrade` WHERE `ActionProperty` = \047%s\047\n", $7
        printf "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMin`, `VersionMax`, `Attributes`, `ActionProperty`) VALUES (\047%s\047, \047%s\047, \047%s\047, %s, \047%s\047)\n", $1, vmin, vmax, $5, $7
    }') || fail "cannot read the package's upgrade rows: $upgrade_sql"
[ "$(grep -c '^INSERT' <<<"$upgrade_sql")" -eq 2 ] || fail "expected an upgrade and a downgrade row: $upgrade_sql"
while IFS= read -r statement; do
    queries+=(-q "$statement")
done <<<"$upgrade_sql"
cp "$msi" "$drive/packages/newer.msi"
msibuild "$drive/packages/newer.msi" "${queries[@]}" \
    -s "if-lesson $newer_version" "if-lesson developers" 'x64;1049' "$(guid)" \
    || fail "could not make a newer package"

msiexec 0 install.log /i 'C:\packages\if-lesson.msi'
msiexec 0 upgrade.log /i 'C:\packages\newer.msi'
expect_installed "$newer_version" "$newer_code" upgrade.log
! export_key "$uninstall_key\\$product_code" || fail "after the upgrade $version is still registered"
note "$newer_version replaced $version"

# The older package refuses, by the launch condition against downgrades.
# (Windows returns 1603 for it, Wine's msiexec 67: any failure will do.)
win_wine "$(win_system_program msiexec)" /i 'C:\packages\if-lesson.msi' /qn /l*v 'C:\packages\downgrade.log' >/dev/null 2>&1
status=$?
[ "$status" -ne 0 ] || fail "installing $version over $newer_version succeeded"
read_log "$drive/packages/downgrade.log" | grep -F "Property(S): WIX_DOWNGRADE_DETECTED = $newer_code" >/dev/null \
    || fail "the refused downgrade did not detect $newer_version ($newer_code)"
expect_installed "$newer_version" "$newer_code" upgrade.log
! export_key "$uninstall_key\\$product_code" || fail "the refused downgrade registered $version"
# With the basic interface a person is told why, in Russian.
win_run "$(win_system_program msiexec)" /i 'C:\packages\if-lesson.msi' /qb
win_wait_window 'Install Failed' 20
message=$(win_inspect tree 'Install Failed' | awk -F '\t' '$3 == "Static" && $14 != "" {print $14}')
[ "$message" = 'Уже установлена более новая версия программы «Условный оператор».' ] \
    || fail "the refused downgrade says '$message'"
win_close 'Install Failed'
win_wait_exit 20 || fail "msiexec did not end after its message was closed"
[ "$WIN_APP_STATUS" -ne 0 ] || fail "the refused downgrade ended with status 0"
note "$version refuses to replace $newer_version (status $status): '$message'"

msiexec 0 uninstall-newer.log /x "$newer_code"
expect_removed "$newer_code"
expect_as_before fresh
note "uninstalling $newer_version left nothing"
echo "PASS: $(basename "$msi")"
