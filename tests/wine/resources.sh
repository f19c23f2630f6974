#!/usr/bin/env bash
# What tesra.scr carries, read through the system's own resource calls and
# from its file header: string 1 (the display name), icon group 1 with a
# 32 x 32 and a 16 x 16 image, dialog 104, a version record, a manifest
# asking for version 6 of the common controls and declaring per-monitor DPI
# awareness (version 2, with the older form as fall-back), listing Windows 7
# to 11 as supported and asking to run as the invoker; a version record with
# the project's version and its strings; a GUI program that needs no DLL
# beyond the system's, stripped, its debug information in tesra.scr.debug.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

info=$(probe resources "$(windows_path "$TESRA_SCR")")
echo "$info"
summary=$(head -n 1 <<<"$info")
dialog=$(sed -n 2p <<<"$info")
manifest=$(tail -n +3 <<<"$info")

[[ "$summary" =~ string1=\"[^\"]+\" ]] || fail "no display name in string 1"
icons=$(field "$summary" icons)
[[ ",$icons," == *,32x32,* ]] || fail "icon group 1 has no 32 x 32 image: $icons"
[[ ",$icons," == *,16x16,* ]] || fail "icon group 1 has no 16 x 16 image: $icons"

# Dialog 104 as stored: what the screen cannot show (its place before
# DS_CENTER moves it, its font) besides its size, styles and caption.
# Styles: WS_POPUP, WS_CAPTION, WS_SYSMENU, DS_MODALFRAME, DS_CENTER,
# DS_SETFOREGROUND, DS_SETFONT; extended: WS_EX_DLGMODALFRAME.
[[ "$dialog" == "dialog104 "* ]] || fail "no dialog 104"
[ "$(field "$dialog" at)" = 10,10 ] || fail "dialog 104 not at 10,10: $dialog"
[ "$(field "$dialog" size)" = 251x153 ] || fail "dialog 104 not of 251 x 153: $dialog"
[ "$(field "$dialog" controls)" = 16 ] || fail "dialog 104 has not 16 controls: $dialog"
[ "$(field "$dialog" font)" = 8,System ] || fail "dialog 104 not in System 8: $dialog"
[ "${dialog#* caption=}" = "Tesra Screen Saver Configuration Dialog" ] ||
  fail "dialog 104 caption: $dialog"
style=$(field "$dialog" style)
[ $((style)) -eq $((0x80C80AC0)) ] || fail "dialog 104 styles: $dialog"
[ $(($(field "$dialog" exstyle))) -eq 1 ] || fail "dialog 104 extended styles: $dialog"
[ "$(field "$summary" version)" = 1 ] || fail "no version record"

grep -Eq 'name="Microsoft\.Windows\.Common-Controls"[^>]*version="6\.0\.0\.0"' \
  <<<"$(tr -d '\n' <<<"$manifest")" ||
  fail "the manifest does not ask for the common controls version 6"
flat=$(tr -d '\n' <<<"$manifest")
grep -Eq '<dpiAware xmlns="http://schemas\.microsoft\.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
  <<<"$flat" || fail "the manifest does not declare the older per-monitor DPI awareness"
grep -Eq '<dpiAwareness xmlns="http://schemas\.microsoft\.com/SMI/2016/WindowsSettings">PerMonitorV2, *PerMonitor</dpiAwareness>' \
  <<<"$flat" || fail "the manifest does not declare per-monitor DPI awareness version 2"
# Windows 7, 8, 8.1, and 10 (which 11 shares).
for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
  1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
  grep -Eq "<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility\.v1\">.*<supportedOS Id=\"\{$os\}\"/>.*</compatibility>" \
    <<<"$flat" || fail "the manifest does not list the system $os as supported"
done
grep -Eq '<trustInfo xmlns="urn:schemas-microsoft-com:asm\.v3">.*<requestedExecutionLevel level="asInvoker"' \
  <<<"$flat" || fail "the manifest does not ask to run as the invoker"

version=$(sed -n 's/^project(Tesra VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ -n "$version" ] || fail "no version in the top-level CMakeLists.txt"
grep -Eq "<assemblyIdentity type=\"win32\" name=\"Tesra\.ScreenSaver\" version=\"${version//./\\.}\.0\"" \
  <<<"$flat" || fail "the manifest's assembly is not of version $version.0"
record=$(wine "$TESRA_WINDOW_PROBE" file-version "$(windows_path "$TESRA_SCR")" 2>/dev/null | tr -d '\r') ||
  fail "no version record readable: $record"
echo "$record"
fixed=$(head -n 1 <<<"$record")
[ "$(field "$fixed" file)" = "$version.0" ] || fail "file version is not $version.0: $fixed"
[ "$(field "$fixed" product)" = "$version.0" ] || fail "product version is not $version.0: $fixed"
[ "$(field "$fixed" type)" = 1 ] || fail "the version record does not say application: $fixed"
for line in "FileVersion=$version" "ProductVersion=$version" "ProductName=Tesra" \
  "OriginalFilename=tesra.scr" "FileDescription=Tesra 4-D polytope screen saver" \
  "LegalCopyright=Copyright (c) 2026 The Tesra developers" "CompanyName=The Tesra project"; do
  grep -qxF "$line" <<<"$record" || fail "the version record lacks $line"
done
note "resources: $summary; manifest asks for common controls 6 and per-monitor DPI awareness"

header=$(x86_64-w64-mingw32-objdump -p "$TESRA_SCR")
# Here-strings rather than pipes: grep -q stops reading early, and a writer
# cut short would fail the pipeline.
grep -Eq '^Subsystem[[:space:]]+0*2[[:space:]]' <<<"$header" || fail "not a GUI program"
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$header" | tr '[:upper:]' '[:lower:]' | sort |
  tr '\n' ' ')
note "imports: $imports"
for dll in $imports; do
  case $dll in
    kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | msvcrt.dll) ;;
    *) fail "tesra.scr needs $dll, which Windows does not have" ;;
  esac
done

# Stripped: no symbols or debug sections; a GNU debuglink names the file
# beside it that holds them.
sections=$(x86_64-w64-mingw32-objdump -h "$TESRA_SCR" | awk '$1 ~ /^[0-9]+$/ { print $2 }')
grep -q '^\.debug' <<<"$sections" && fail "tesra.scr carries debug sections: $(tr '\n' ' ' <<<"$sections")"
grep -qx '\.gnu_debuglink' <<<"$sections" || fail "tesra.scr has no debuglink"
[ "$(x86_64-w64-mingw32-objdump -t "$TESRA_SCR" | grep -c '^\[')" -eq 0 ] || fail "tesra.scr keeps its symbols"
x86_64-w64-mingw32-objcopy --dump-section .gnu_debuglink="$WORK/debuglink" "$TESRA_SCR" "$WORK/copy.scr"
link=$(tr '\0' '\n' <"$WORK/debuglink" | head -n 1)
[ "$link" = tesra.scr.debug ] || fail "the debuglink names '$link'"
x86_64-w64-mingw32-objdump -h "$TESRA_SCR.debug" | grep -q ' \.debug_info ' ||
  fail "tesra.scr.debug holds no debug information"
# The link's checksum (CRC-32, little-endian, in the section's last four
# bytes) must be that of the file beside it, or a debugger ignores the file.
python3 - "$WORK/debuglink" "$TESRA_SCR.debug" <<'EOF_PY' || fail "the debuglink's checksum is not that of tesra.scr.debug"
import struct, sys, zlib
link = open(sys.argv[1], "rb").read()
sys.exit(struct.unpack("<I", link[-4:])[0] != zlib.crc32(open(sys.argv[2], "rb").read()))
EOF_PY
note "stripped: $(stat -c %s "$TESRA_SCR") bytes, debug information in tesra.scr.debug"
