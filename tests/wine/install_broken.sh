#!/usr/bin/env bash
# Broken installers in a fresh prefix: a truncated .msi, one with a damaged
# middle and a file that is no .msi at all are each refused by "msiexec /i
# ... /qn" with a non-zero code, and leave the prefix's files and its
# Installed apps entries as they were; the whole .msi then installs.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

version=$(sed -n 's/^project(Tesra VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
build_msi "$WORK/good.msi" "$version"
size=$(stat -c %s "$WORK/good.msi")
head -c $((size / 2)) "$WORK/good.msi" >"$WORK/truncated.msi"
head -c 4096 "$WORK/good.msi" >"$WORK/header-only.msi"
# The compound file's sector table overwritten: the header still says MSI.
cp "$WORK/good.msi" "$WORK/damaged.msi"
head -c 65536 /dev/zero | dd of="$WORK/damaged.msi" bs=512 seek=1 conv=notrunc status=none
printf 'This is no installer.\r\n' >"$WORK/text.msi"
fresh_prefix prefix

# The prefix as it is before: every file on drive C but Wine's temporary
# ones, and the entries under Installed apps. Folders are left out: Wine's
# msiexec makes the installer cache C:\windows\Installer (which Windows
# always has) before it reads the package.
snapshot() {
  (cd "$WINEPREFIX" && find drive_c -path '*/[Tt]emp' -prune -o -type f -printf '%s %P\n' | sort)
  wine reg query "$UNINSTALL_KEY" 2>/dev/null | tr -d '\r'
}
before=$(snapshot)

for broken in truncated header-only damaged text; do
  msiexec_run /i "$(windows_path "$WORK/$broken.msi")" /qn
  [ "$EXIT_CODE" -ne 0 ] || fail "$broken.msi was installed"
  after=$(snapshot)
  [ "$after" = "$before" ] || fail "$broken.msi changed the prefix: $(diff <(echo "$before") <(echo "$after") | head -n 20)"
  note "$broken.msi refused with exit code $EXIT_CODE, prefix unchanged"
done
[ -z "$(installed_files)" ] || fail "broken installers left: $(installed_files)"

# The same path to the whole installer works: the refusals came from what
# the files hold.
msiexec_run /i "$(windows_path "$WORK/good.msi")" /qn
[ "$EXIT_CODE" -eq 0 ] || fail "the whole installer ended with $EXIT_CODE"
[ -n "$(uninstall_entries)" ] || fail "the whole installer registered no entry"
