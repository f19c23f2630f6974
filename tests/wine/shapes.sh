#!/usr/bin/env bash
# tesra.scr /s with each stored shape beside the 4-cube and the 4-simplex
# (Cube 0 and Shape 2 to 5): opaque faces in shades of the shapes' cell
# palette only, and after O a wire frame in pen colours only, with more pen
# pixels than the 4-simplex draws. The screenshots stay for a look.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

# The cell colours of the four shapes (render/Shapes.cpp).
PALETTE_TABLE='1,0,0 0,1,0 0.2,0.4,1 1,1,0 1,0,1 0,1,1 1,0.5,0 0.6,0.3,1 0.9,0.9,0.9 0.5,1,0.5 1,0.6,0.8 0.8,0.6,0.4 0,0.6,0.6 0.6,1,0 1,0.3,0.4 0.5,0.7,1 0.7,0.5,0.2 0.7,0.2,0.5'
screen_pixels=$((1024 * 768))

# opaque_drawn NAME / wire_drawn NAME: the screenshot shows shaded faces
# over a good part of the screen / pens only, white among them.
opaque_drawn() {
  local counts
  counts=$(faces "$1" "$PALETTE_TABLE")
  [ "$(field "$counts" shades)" -ge 3 ] && [ "$(field "$counts" shade)" -ge $((screen_pixels / 20)) ]
}
wire_drawn() {
  local c pens=0
  for c in "0 0 0" "$PEN_WHITE" "$PEN_BLUE" "$PEN_RED" "$PEN_YELLOW"; do
    pens=$((pens + $(pixels "$1" "$c")))
  done
  [ "$pens" -eq "$screen_pixels" ] && [ "$(pixels "$1" "$PEN_WHITE")" -ge 300 ]
}

for shape in 2:16-cell 3:24-cell 4:120-cell 5:600-cell; do
  number=${shape%%:*}
  name=${shape#*:}
  reg_reset
  reg_dword "$TESRA_KEY" Cube 0
  reg_dword "$TESRA_KEY" Shape "$number"
  xdotool mousemove 512 384
  start_saver saver /s
  wait_window Tesra >/dev/null
  wait_shot "$name-opaque" opaque_drawn || true
  counts=$(faces "$name-opaque" "$PALETTE_TABLE")
  note "$name opaque: $counts"
  [ "$(field "$counts" other)" -eq 0 ] || fail "$name: pixels that are no cell's shade"
  [ "$(field "$counts" shades)" -ge 3 ] || fail "$name: fewer than three shaded faces"
  [ "$(field "$counts" shade)" -ge $((screen_pixels / 20)) ] || fail "$name: faces cover too little"

  xdotool key o
  wait_shot "$name-wire" wire_drawn || true
  white=$(pixels "$name-wire" "$PEN_WHITE")
  blue=$(pixels "$name-wire" "$PEN_BLUE")
  red=$(pixels "$name-wire" "$PEN_RED")
  yellow=$(pixels "$name-wire" "$PEN_YELLOW")
  black=$(pixels "$name-wire" "0 0 0")
  pens=$((white + blue + red + yellow))
  note "$name wire frame: white=$white blue=$blue red=$red yellow=$yellow black=$black"
  [ $((black + pens)) -eq $screen_pixels ] || fail "$name: the wire frame has pixels of no pen"
  [ "$white" -ge 300 ] || fail "$name: too few white edge pixels"
  # The 4-simplex's 10 edges draw at most 6 500 pen pixels here
  # (config_dialog.sh); the 16-cell has 24 edges, the others far more.
  [ "$pens" -ge 7000 ] || fail "$name: $pens pen pixels, fewer than its edges draw"
  xdotool key x
  expect_exit "$saver" "$name saver after X"
done
