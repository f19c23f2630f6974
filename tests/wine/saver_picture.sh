#!/usr/bin/env bash
# tesra.scr /s with the stored options absent (opaque tesseract, 3-D turn on):
# a top-most full-screen window that draws the shaded cells, the wire frame
# after O, and a still picture once S has stopped the 4-D turn and 3 the 3-D
# turn. Every picture check is paired with one that a blank or frozen screen
# would fail.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

reg_reset
xdotool mousemove 512 384
start_saver saver /s
wait_window Tesra >/dev/null

info=$(probe find ScrClass Tesra)
note "saver window: $info"
style=$(field "$info" style)
exstyle=$(field "$info" exstyle)
screen=$(field "$info" screen)
[ $((style & 0x80000000)) -ne 0 ] || fail "not a popup window: $info"
[ $((style & 0x10000000)) -ne 0 ] || fail "not visible: $info"
[ $((exstyle & 0x8)) -ne 0 ] || fail "not top-most: $info"
[ "$(field "$info" rect)" = "0,0,$screen" ] || fail "does not cover the screen: $info"
[ "$(probe saver-running)" = running=1 ] || fail "the system is not told that a saver runs"

screen_pixels=$((1024 * 768))

# opaque_drawn NAME: the screenshot shows shaded faces over a good part of
# the screen (the checks below say which part is missing).
opaque_drawn() {
  local counts
  counts=$(faces "$1" "$CUBE_TABLE")
  [ "$(field "$counts" shades)" -ge 3 ] && [ "$(field "$counts" shade)" -ge $((screen_pixels / 20)) ]
}
# wire_drawn NAME: no filled faces left, and edges drawn.
wire_drawn() {
  local lit
  lit=$((screen_pixels - $(pixels "$1" "0 0 0")))
  [ "$lit" -le $((screen_pixels / 25)) ] && [ "$(pixels "$1" "$PEN_WHITE")" -ge 500 ]
}

wait_shot opaque opaque_drawn || true
wait_shot opaque-later differs_from opaque 1000 || true
counts=$(faces opaque "$CUBE_TABLE")
note "opaque: $counts"
[ "$(field "$counts" other)" -eq 0 ] || fail "opaque picture has pixels that are no cell's shade"
[ "$(field "$counts" shades)" -ge 3 ] || fail "fewer than three shaded faces"
[ "$(field "$counts" shade)" -ge $((screen_pixels / 20)) ] || fail "faces cover too little"
[ "$(field "$counts" black)" -ge $((screen_pixels / 4)) ] || fail "background not black"
moved=$(differing_pixels opaque opaque-later)
note "opaque picture changed in $moved pixels"
[ "$moved" -gt 1000 ] || fail "the opaque picture does not turn"

xdotool key o
wait_shot wire wire_drawn || true
expect_running "$saver" 0 "after O"
white=$(pixels wire "$PEN_WHITE")
blue=$(pixels wire "$PEN_BLUE")
red=$(pixels wire "$PEN_RED")
yellow=$(pixels wire "$PEN_YELLOW")
black=$(pixels wire "0 0 0")
note "wire frame: white=$white blue=$blue red=$red yellow=$yellow black=$black"
[ "$white" -ge 500 ] || fail "too few white edge pixels"
[ "$blue" -ge 500 ] || fail "too few dark blue edge pixels"
[ "$red" -ge 100 ] || fail "too few red edge pixels"
[ $((black + white + blue + red + yellow)) -eq $screen_pixels ] ||
  fail "the wire frame has pixels of no pen"
[ $((white + blue + red + yellow)) -le $((screen_pixels / 25)) ] || fail "faces are still filled"
# The tesseract's 32 edges draw 8 100 to 9 700 pen pixels in the first
# seconds of its first turn here, in its true proportions on this 4:3
# screen; the 4-simplex's 10 edges, which config_dialog.sh tells apart by
# that, 3 800 to 5 800.
[ $((white + blue + red + yellow)) -ge 7000 ] || fail "fewer edges than a tesseract has"

# S three times: index 3 down to 0, so the 4-D turn stops; the 3-D turn
# still moves the picture.
# O after them: once the opaque picture is back, the S keys were taken.
xdotool key s s s o
wait_shot turning-3d opaque_drawn || true
wait_shot turning-3d-later differs_from turning-3d 100 || true
xdotool key o
wait_shot turning-3d-wire wire_drawn || true
moved=$(differing_pixels turning-3d turning-3d-later)
note "with the 4-D turn stopped the picture changed in $moved pixels"
[ "$moved" -gt 100 ] || fail "the 3-D turn does not move the picture"

xdotool key 3
wait_still still || true
cp "$WORK/still.png" "$WORK/still-later.png"
shot still-later
moved=$(differing_pixels still still-later)
note "with both turns stopped the picture changed in $moved pixels"
[ "$moved" -eq 0 ] || fail "the picture still moves after S S S and 3"
[ "$(pixels still "$PEN_WHITE")" -ge 500 ] || fail "the still picture is blank"

# F restarts the 4-D turn: the still picture was not a frozen saver.
xdotool key f
wait_shot restarted differs_from still-later 100 || true
moved=$(differing_pixels still-later restarted)
note "after F the picture changed in $moved pixels"
[ "$moved" -gt 100 ] || fail "F does not restart the 4-D turn"

# The pale yellow pen needs a rotation plane that puts three cells in
# front, which the first plane does not. At full speed (F up to 9 degrees a
# frame) and with C asking for a new random plane after each turn, such a
# plane comes within a few seconds; a minute without one would be a fault.
xdotool key f f f f f f f f f f f
deadline=$(($(now_ms) + DEADLINE_MS))
yellow=0
while [ "$(now_ms)" -lt "$deadline" ]; do
  shot new-plane
  yellow=$(pixels new-plane "$PEN_YELLOW")
  [ "$yellow" -lt 100 ] || break
  xdotool key c
  sleep 0.2
done
note "pale yellow edges: $yellow pixels"
[ "$yellow" -ge 100 ] || fail "no plane with pale yellow edges within $((DEADLINE_MS / 1000)) s"

xdotool key x
expect_exit "$saver" "X key"
[ "$(probe saver-running)" = running=0 ] || fail "the system still holds a saver to be running"
