#!/usr/bin/env bash
# Several monitors and scaled displays: tesra.scr /s covers both monitors of
# a two-monitor screen with a whole picture on each; at LogPixels 192 its
# window still covers the screen's real pixels and its pens are twice as
# wide; the configuration dialog grows with LogPixels 96, 144 and 192.
#
# Wine 8 takes its monitors from RandR outputs, and Xvfb has only one; with
# its RandR support off ("UseXRandR"="N") Wine asks Xinerama, which the X
# server answers from the RandR monitors that `xrandr --setmonitor`
# defines. So this test runs on an X server of its own: 2560 x 720, split
# into two monitors of 1280 x 720. The prefix's wineserver is stopped before
# and after, so that Wine's desktop moves to that server and back.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

command -v xrandr >/dev/null || fail "xrandr is missing; run scripts/setup.sh as root"

X11_KEY='HKCU\Software\Wine\X11 Driver'
DESKTOP_KEY='HKCU\Control Panel\Desktop'

restart_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

# set_dpi N: the density Wine reports from its next start.
set_dpi() {
  reg_dword "$DESKTOP_KEY" LogPixels "$1"
  restart_wine
}

restart_wine
start xvfb "$WORK/xvfb.log" Xvfb -displayfd 7 -screen 0 2560x720x24 -nolisten tcp -noreset \
  7>"$WORK/display"
wait_until test -s "$WORK/display" || fail "the test's own Xvfb did not start"
export DISPLAY=":$(cat "$WORK/display")"
AT_EXIT+=("wine reg delete '$X11_KEY' /v UseXRandR /f >/dev/null 2>&1"
  "wine reg delete '$DESKTOP_KEY' /v LogPixels /f >/dev/null 2>&1" restart_wine)
xrandr --setmonitor left 1280/338x720/190+0+0 screen >/dev/null || fail "xrandr --setmonitor"
xrandr --setmonitor right 1280/338x720/190+1280+0 none >/dev/null || fail "xrandr --setmonitor"
wine reg add "$X11_KEY" /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1 || fail "cannot set UseXRandR"
set_dpi 96

# ---------------------------------------------------------------- the probe

monitor_probe() {
  wine "$TESRA_MONITOR_PROBE" "$@" 2>/dev/null | tr -d '\r'
}

report=$(monitor_probe)
echo "$report"
grep -q ' monitors=2$' <<<"$report" || fail "Wine does not see two monitors: $report"
grep -q 'virtual=0,0,2560x720' <<<"$report" || fail "virtual screen: $report"
grep -q '^monitor rect=0,0,1280x720 .*primary=1' <<<"$report" || fail "left monitor: $report"
grep -q '^monitor rect=1280,0,1280x720 .*primary=0' <<<"$report" || fail "right monitor: $report"
note "Wine sees the two monitors of xrandr --setmonitor through Xinerama"

# ---------------------------------------------------------------- /s on two monitors

# box NAME X: the bounding box "W H X Y" of what is lit in the 1280 x 720
# monitor at X of a screenshot.
box() {
  convert "$WORK/$1.png" -crop "1280x720+$2+0" +repage -format '%@' info: |
    sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/'
}

# whole_and_centred NAME X: the picture on that monitor is whole (clear of
# its edges and the seam), about as wide as high, and centred.
whole_and_centred() {
  local w h x y
  read -r w h x y <<<"$(box "$1" "$2")"
  [ -n "$y" ] || fail "$1: nothing lit on the monitor at $2"
  [ "$x" -gt 100 ] && [ $((x + w)) -lt 1180 ] && [ "$y" -gt 20 ] && [ $((y + h)) -lt 700 ] ||
    fail "$1: the picture on the monitor at $2 is not whole: ${w}x$h+$x+$y"
  [ $((w * 10)) -gt $((h * 6)) ] && [ $((w * 10)) -lt $((h * 16)) ] ||
    fail "$1: the picture on the monitor at $2 is distorted: ${w}x$h"
  local off=$((x + w / 2 - 640))
  [ "${off#-}" -lt $((w / 6)) ] || fail "$1: the picture on the monitor at $2 is off centre by $off"
  note "$1: monitor at $2 shows ${w}x$h at $x,$y"
}

# wire_frame NAME: no filled faces in a screenshot of the 2560 x 720 screen.
wire_frame() {
  [ "$(pixels "$1" "0 0 0")" -ge $((2560 * 720 * 24 / 25)) ]
}

# halves_agree NAME: the two monitors of a screenshot show the same pixels.
halves_agree() {
  convert "$WORK/$1.png" -crop 1280x720+0+0 +repage "$WORK/left.png"
  convert "$WORK/$1.png" -crop 1280x720+1280+0 +repage "$WORK/right.png"
  [ "$(differing_pixels left right)" = 0 ]
}

# two_monitor_saver NAME: /s in wire frame on both monitors, screenshot NAME;
# prints the lit pixels of the pens.
two_monitor_saver() {
  reg_reset
  xdotool mousemove 640 360
  start_saver saver /s
  wait_window Tesra >/dev/null
  local found
  found=$(probe find ScrClass Tesra)
  [ "$(field "$found" rect)" = 0,0,2560x720 ] ||
    fail "the saver window does not cover the two monitors: $found"
  # The wire frame; S S S and 3 stop the motion, so that no screenshot falls
  # between the two monitors' copies of a frame.
  xdotool key o key s key s key s key 3
  wait_shot "$1" wire_frame || fail "$1: no wire frame after O"
  wait_still "$1" || true
  wait_shot "$1" halves_agree || fail "$1: the two monitors show different pictures"
  whole_and_centred "$1" 0
  whole_and_centred "$1" 1280
  LIT=$(($(pixels "$1" "$PEN_WHITE") + $(pixels "$1" "$PEN_RED") + $(pixels "$1" "$PEN_BLUE")))
  xdotool key x
  expect_exit "$saver" "$1: key X"
}

two_monitor_saver two-monitors-96dpi
lit96=$LIT

# ---------------------------------------------------------------- 192 dpi

set_dpi 192
report=$(monitor_probe)
echo "$report"
grep -q '^awareness=unaware logpixels=192' <<<"$report" || fail "LogPixels 192 not reported: $report"
grep -q '^monitor rect=0,0,1280x720 .*dpi=192' <<<"$report" || fail "monitor density: $report"
# Wine 8 gives even an unaware program the real pixels and the real density
# (it does not stretch), so the saver's window covers 2560 x 720 and its
# pens follow GetDpiForMonitor.
two_monitor_saver two-monitors-192dpi
lit192=$LIT
ratio=$((lit192 * 100 / lit96))
note "wire-frame pixels at 96 dpi $lit96, at 192 dpi $lit192: ${ratio} %"
[ "$ratio" -gt 150 ] && [ "$ratio" -lt 260 ] ||
  fail "the pens are not twice as wide at 192 dpi: $lit96 -> $lit192"

# ---------------------------------------------------------------- the dialog

CAPTION='Tesra Screen Saver Configuration Dialog'
for dpi in 96 144 192; do
  set_dpi "$dpi"
  reg_reset
  start_saver dlg /c
  wait_window "$CAPTION" >/dev/null
  sleep 0.3
  shot "dialog-${dpi}dpi"
  layout=$(probe dialog "$CAPTION")
  ok=$(grep '^control id=1 ' <<<"$layout" | tr ' ' '\n' | sed -n 's/^rect=//p')
  [ -n "$ok" ] || fail "no OK button at $dpi dpi: $layout"
  read -r ox oy ow oh <<<"${ok//[,x]/ }"
  note "dialog at $dpi dpi: OK at $ok"
  eval "ok_$dpi='$ox $oy $ow $oh'"
  xdotool key Escape
  expect_exit "$dlg" "dialog at $dpi dpi: Escape"
done
# Dialog units follow the font, which follows LogPixels: the OK button's
# place and size grow about 1.5 and 2 times.
read -r x96 _ w96 _ <<<"$ok_96"
for dpi in 144 192; do
  v="ok_$dpi"
  read -r x _ w _ <<<"${!v}"
  want=$((dpi * 100 / 96))
  got=$((x * 100 / x96))
  [ $((got - want)) -lt 20 ] && [ $((want - got)) -lt 20 ] ||
    fail "the dialog at $dpi dpi is not scaled: OK at x $x, at 96 dpi $x96"
  got=$((w * 100 / w96))
  [ $((got - want)) -lt 20 ] && [ $((want - got)) -lt 20 ] ||
    fail "the dialog's OK button at $dpi dpi is $w wide, at 96 dpi $w96"
done
note "the dialog scales with LogPixels"
