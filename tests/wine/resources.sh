#!/usr/bin/env bash
# What tesra.scr carries, read through the system's own resource calls and
# from its file header: string 1 (the display name), icon group 1 with a
# 32 x 32 and a 16 x 16 image, dialog 104, a version record, a manifest
# asking for version 6 of the common controls and declaring per-monitor DPI
# awareness (version 2, with the older form as fall-back); a GUI program
# that needs no DLL beyond the system's.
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
