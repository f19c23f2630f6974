#!/usr/bin/env bash
# The installer in a fresh prefix: "msiexec /i tesra-<version>-x64.msi /qn"
# puts tesra.scr into the 64-bit system folder and the read-me and licence
# into Program Files\Tesra, and registers one entry under Installed apps with
# name, version, publisher, icon and size; the installed tesra.scr /s runs
# and ends on a key; "msiexec /x ... /qn" removes every file and the entry
# and keeps the user's settings.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

version=$(sed -n 's/^project(Tesra VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
msi="$WORK/tesra-$version-x64.msi"
build_msi "$msi" "$version"
code=$(product_code "$msi")
[ -n "$code" ] || fail "no product code in the installer"
fresh_prefix prefix

msiexec_run /i "$(windows_path "$msi")" /qn
[ "$EXIT_CODE" -eq 0 ] || fail "msiexec /i ended with $EXIT_CODE"
system32="$WINEPREFIX/drive_c/windows/system32"
folder="$WINEPREFIX/drive_c/Program Files/Tesra"
cmp -s "$system32/tesra.scr" "$TESRA_SCR" || fail "system32\\tesra.scr is not the built tesra.scr"
grep -q "^Tesra $version for Windows" "$folder/README-Windows.txt" || fail "no read-me of $version"
grep -q "tesra-$version-x64.msi" "$folder/README-Windows.txt" || fail "the read-me does not name the installer of $version"
grep -q "MIT License" "$folder/LICENSE.txt" || fail "no licence"
expected=$(printf '%s\n' "Program Files/Tesra/LICENSE.txt" "Program Files/Tesra/README-Windows.txt" \
  windows/system32/tesra.scr)
[ "$(installed_files)" = "$expected" ] || fail "installed files: $(installed_files)"

[ "$(uninstall_entries)" = "$code" ] || fail "entries named Tesra: '$(uninstall_entries)', expected $code"
[ "$(entry_value "$code" DisplayVersion)" = "$version" ] || fail "entry's version: $(entry_value "$code" DisplayVersion)"
[ "$(entry_value "$code" Publisher)" = "The Tesra project" ] || fail "entry's publisher: $(entry_value "$code" Publisher)"
icon=$(entry_value "$code" DisplayIcon)
[ "$icon" = "$SYSTEM_SCR,0" ] || fail "the entry's icon: '$icon'"
# The size in KiB as the installer gives it (ARPSIZE); Windows Installer
# adds its own reckoning (EstimatedSize), which Wine's leaves at 0.
size=$(entry_value "$code" Size)
[ "$size" = $((($(stat -c %s "$TESRA_SCR") + $(stat -c %s "$folder/README-Windows.txt") + $(stat -c %s "$folder/LICENSE.txt") + 1023) / 1024)) ] ||
  fail "the entry's size '$size' KiB is not that of the files installed"
uninstall=$(entry_value "$code" UninstallString)
[[ "$uninstall" == *"$code"* ]] || fail "the entry's uninstall command: $uninstall"
note "entry $code: version $version, icon $icon, size $size KiB, uninstall: $uninstall"

# The installed saver, started as the screen-saver settings start it, with
# a setting the user stored (which uninstalling must keep).
reg_dword "$TESRA_KEY" Shape 1
xdotool mousemove 512 384
start saver "$WORK/saver.log" wine "$SYSTEM_SCR" /s
LAST_SAVER=$saver
wait_window Tesra >/dev/null
xdotool key space
expect_exit "$saver" "installed tesra.scr /s after a key"

msiexec_run /x "$(windows_path "$msi")" /qn
[ "$EXIT_CODE" -eq 0 ] || fail "msiexec /x ended with $EXIT_CODE"
[ -z "$(installed_files)" ] || fail "left after uninstalling: $(installed_files)"
[ ! -e "$folder" ] || fail "Program Files\\Tesra is still there"
[ -z "$(uninstall_entries)" ] || fail "entries left after uninstalling: $(uninstall_entries)"
# Not even the icon that the installer writes into the entry itself.
if wine reg query "$UNINSTALL_KEY\\$code" >/dev/null 2>&1; then fail "the entry's key $code is still there"; fi
[ "$(reg_values "$TESRA_KEY" | awk '$1 == "Shape" { print $3 }')" = 0x1 ] ||
  fail "uninstalling removed the user's settings"
note "uninstalled: no files, no entry; the user's settings stay"
