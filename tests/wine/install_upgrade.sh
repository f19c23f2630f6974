#!/usr/bin/env bash
# A newer installer over an older one, in a fresh prefix: the older product
# goes, so that one entry (the newer version's) and one tesra.scr remain,
# with the newer read-me; an older installer over the newer one is refused
# and changes nothing; uninstalling the newer one leaves nothing behind.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

version=$(sed -n 's/^project(Tesra VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
IFS=. read -r major minor patch <<<"$version"
newer="$major.$minor.$((patch + 1))"
build_msi "$WORK/old.msi" "$version"
build_msi "$WORK/new.msi" "$newer"
old_code=$(product_code "$WORK/old.msi")
new_code=$(product_code "$WORK/new.msi")
[ "$old_code" != "$new_code" ] || fail "both installers have the product code $old_code"
fresh_prefix prefix
folder="$WINEPREFIX/drive_c/Program Files/Tesra"
expected=$(printf '%s\n' "Program Files/Tesra/LICENSE.txt" "Program Files/Tesra/README-Windows.txt" \
  windows/system32/tesra.scr)

msiexec_run /i "$(windows_path "$WORK/old.msi")" /qn
[ "$EXIT_CODE" -eq 0 ] || fail "msiexec /i of $version ended with $EXIT_CODE"
[ "$(uninstall_entries)" = "$old_code" ] || fail "entries after installing $version: $(uninstall_entries)"

msiexec_run /i "$(windows_path "$WORK/new.msi")" /qn
[ "$EXIT_CODE" -eq 0 ] || fail "msiexec /i of $newer ended with $EXIT_CODE"
[ "$(uninstall_entries)" = "$new_code" ] ||
  fail "entries after installing $newer over $version: '$(uninstall_entries)', expected $new_code"
[ "$(entry_value "$new_code" DisplayVersion)" = "$newer" ] || fail "the entry is not of $newer"
[ "$(installed_files)" = "$expected" ] || fail "files after the upgrade: $(installed_files)"
grep -q "^Tesra $newer for Windows" "$folder/README-Windows.txt" || fail "the read-me is not $newer's"
cmp -s "$WINEPREFIX/drive_c/windows/system32/tesra.scr" "$TESRA_SCR" || fail "system32\\tesra.scr is not the built one"
note "$newer over $version: one entry ($new_code), one tesra.scr"

# Going back needs an uninstall first.
msiexec_run /i "$(windows_path "$WORK/old.msi")" /qn
[ "$EXIT_CODE" -ne 0 ] || fail "installing $version over $newer succeeded"
[ "$(uninstall_entries)" = "$new_code" ] || fail "entries after the refused downgrade: $(uninstall_entries)"
grep -q "^Tesra $newer for Windows" "$folder/README-Windows.txt" || fail "the refused downgrade changed the read-me"
note "$version over $newer refused with $EXIT_CODE"

msiexec_run /x "$(windows_path "$WORK/new.msi")" /qn
[ "$EXIT_CODE" -eq 0 ] || fail "msiexec /x ended with $EXIT_CODE"
[ -z "$(installed_files)" ] || fail "left after uninstalling: $(installed_files)"
[ -z "$(uninstall_entries)" ] || fail "entries left after uninstalling: $(uninstall_entries)"
