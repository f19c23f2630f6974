#!/usr/bin/env bash
# tesra.scr /c: the dialog as the resource describes it, its controls filled
# from the stored options, OK storing the options as REG_DWORD (and a
# following /s drawing the 4-simplex in wire frame, or the 120-cell), Cancel
# storing nothing.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

CAPTION='Tesra Screen Saver Configuration Dialog'

# Controls in tab order: id, class, kind (the low style bits: 7 group box,
# 3 auto check box, 9 auto radio button, 1 default push button, 0 push
# button or left-aligned text, 2 right-aligned text), extra style bits
# (WS_GROUP 0x20000, WS_TABSTOP 0x10000), rectangle in dialog units, text
# ("*" for the credit lines, whose wording is free). The radio buttons' tab
# stops are not checked: the system moves WS_TABSTOP to the checked one.
EXPECTED_CONTROLS='
105 button 7 0x20000 12 53 170 49 Shape
101 button 3 0x10000 13 22 56 10 Opaque
104 button 3 0x10000 13 38 119 10 3-D rotation of projected image
102 button 9 0 23 66 53 12 Cube
103 button 9 0 23 82 53 12 Simplex
106 button 9 0 80 66 45 12 16-cell
107 button 9 0 80 82 45 12 24-cell
108 button 9 0 135 66 45 12 120-cell
109 button 9 0 135 82 45 12 600-cell
1 button 1 0x10000 194 71 50 14 OK
2 button 0 0x10000 194 88 50 14 Cancel
-1 static 2 0 143 20 100 8 *
-1 static 0 0 3 139 220 8 *
-1 static 0 0 4 112 240 8 *
-1 static 0 0 4 123 200 8 *
-1 static 0 0 5 4 220 8 Shows a rotating 4-dimensional object'

# open_dialog: a fresh /c run with its dialog on screen; its id goes to $dlg.
open_dialog() {
  start_saver dlg /c
  wait_window "$CAPTION" >/dev/null
}

# states_are OPAQUE ROTATE3D CUBE SIMPLEX [16 24 120 600]: the check state
# of the option controls, in STATES; the four new shapes' buttons only when
# given.
states_are() {
  STATES=$(probe dialog "$CAPTION" |
    awk -v all=$# '$1 == "control" { split($2, id, "="); split($5, c, "="); s[id[2]] = c[2] }
         END { printf "%s %s %s %s", s[101], s[104], s[102], s[103]
               if (all > 4) printf " %s %s %s %s", s[106], s[107], s[108], s[109]
               print "" }')
  [ "$STATES" = "$*" ]
}

# check_states STATES...: the controls come to these states (as states_are)
# once the dialog has taken the keys sent to it.
check_states() {
  wait_until states_are "$@" || fail "Opaque, 3-D, shapes checked: $STATES, expected $*"
  note "Opaque, 3-D, shapes checked: $STATES"
}

# layout_errors LAYOUT BX BY: how the probe's lines differ from
# EXPECTED_CONTROLS when dialog units are converted to pixels with the
# horizontal and vertical base units BX and BY, rounded as the system does
# and give or take a pixel. Prints nothing when they agree.
layout_errors() {
  local bx=$2 by=$3 line n=0 errors=""
  local -a got
  mapfile -t got < <(echo "$1" | grep '^control ')
  while read -r id class kind flags x y w h text; do
    [ -n "$id" ] || continue
    line=${got[n]:-}
    n=$((n + 1))
    [ -n "$line" ] || { errors+=" control $n ($id) missing;"; continue; }
    local gid gclass gstyle grect gtext
    gid=$(field "$line" id)
    gclass=$(field "$line" class)
    gstyle=$(field "$line" style)
    grect=$(field "$line" rect)
    gtext=${line#* text=}
    [ "$gid" = "$id" ] || errors+=" control $n: id $gid, expected $id;"
    [ "${gclass,,}" = "$class" ] || errors+=" control $id: class $gclass;"
    [ $((gstyle & 0xF)) -eq "$kind" ] || errors+=" control $id: kind $((gstyle & 0xF));"
    [ $((gstyle & flags)) -eq $((flags)) ] || errors+=" control $id: style $gstyle;"
    local -a a=($(((x * bx + 2) / 4)) $(((y * by + 4) / 8)) $(((w * bx + 2) / 4)) $(((h * by + 4) / 8)))
    local -a b
    read -r -a b <<<"${grect//[,x]/ }"
    local i d
    for i in 0 1 2 3; do
      d=$((a[i] - b[i]))
      if [ "$d" -gt 1 ] || [ "$d" -lt -1 ]; then
        errors+=" control $id: rectangle $grect, expected ${a[0]},${a[1]},${a[2]}x${a[3]};"
        break
      fi
    done
    if [ "$text" = "*" ]; then
      [ -n "$gtext" ] || errors+=" control $n: empty credit line;"
    else
      [ "$gtext" = "$text" ] || errors+=" control $id: text \"$gtext\";"
    fi
  done <<<"$EXPECTED_CONTROLS"
  [ "${#got[@]}" -eq "$n" ] || errors+=" ${#got[@]} controls, expected $n;"
  echo "$errors"
}

# check_layout LAYOUT: the base units come from the dialog's font, which
# another process cannot ask for. The OK button's 50 units of width and the
# group box's 49 of height suggest them; the layout is right when base
# units near those make every control's rectangle agree.
check_layout() {
  local ok box bx by
  ok=$(grep -m1 '^control id=1 ' <<<"$1")
  ok=$(field "$ok" rect)
  ok=${ok#*,*,}
  box=$(grep -m1 '^control id=105 ' <<<"$1")
  box=$(field "$box" rect)
  box=${box##*x}
  bx=$(((${ok%x*} * 4 + 25) / 50))
  by=$(((box * 8 + 24) / 49))
  local x y
  for x in $bx $((bx - 1)) $((bx + 1)); do
    for y in $by $((by - 1)) $((by + 1)); do
      if [ -z "$(layout_errors "$1" "$x" "$y")" ]; then
        note "all 16 controls have their id, class, style, place and text (base units $x x $y)"
        return 0
      fi
    done
  done
  fail "dialog layout:$(layout_errors "$1" "$bx" "$by")"
}

# edges_drawn NAME / faces_drawn NAME: the saver's first wire frame is on
# the screen / faces in shades of a simplex cell's colour.
edges_drawn() {
  [ "$(pixels "$1" "$PEN_WHITE")" -ge 300 ] && [ "$(pixels "$1" "$PEN_BLUE")" -ge 300 ]
}
faces_drawn() {
  [ "$(field "$(faces "$1" "$SIMPLEX_TABLE")" shades)" -ge 2 ]
}

# ------------------------------------------------ the dialog as described
reg_reset
open_dialog
shot dialog
layout=$(probe dialog "$CAPTION")
echo "$layout"
info=$(probe find '#32770' "$CAPTION")
note "dialog window: $info"
style=$(field "$info" style)
[ $((style & 0x80000000)) -ne 0 ] || fail "the dialog is not a popup"
[ $((style & 0x00C00000)) -eq $((0x00C00000)) ] || fail "the dialog has no caption"
[ $((style & 0x00080000)) -ne 0 ] || fail "the dialog has no system menu"
# DS_SETFONT 0x40, DS_MODALFRAME 0x80, DS_SETFOREGROUND 0x200, DS_CENTER 0x800
[ $((style & 0xAC0)) -eq $((0xAC0)) ] || fail "dialog styles missing"
[ $(($(field "$info" exstyle) & 0x1)) -ne 0 ] || fail "no WS_EX_DLGMODALFRAME"
# DS_CENTER: the window sits in the middle of the 1024 x 768 screen.
field "$info" rect | awk -F'[,x]' '{
  dx = $1 + $3 / 2 - 512; dy = $2 + $4 / 2 - 384
  if (dx < -2 || dx > 2 || dy < -2 || dy > 2) exit 1 }' || fail "the dialog is not centred"

check_layout "$layout"

# ------------------------------------------------ OK stores what was chosen
# With no stored options everything starts checked. Space clears "Opaque"
# (the first tab stop has the focus), two tabs reach the shape group at
# "Cube", Down selects "Simplex", Return presses the default button OK.
check_states 1 1 1 0 0 0 0 0
xdotool key space Tab Tab Down
check_states 0 1 0 1 0 0 0 0
xdotool key Return
expect_exit "$dlg" "OK"
stored=$(reg_values "$TESRA_KEY" | sort | tr '\n' ' ')
note "stored: $stored"
[ "$stored" = "Cube REG_DWORD 0x0 Opaque REG_DWORD 0x0 Rotate3D REG_DWORD 0x1 Shape REG_DWORD 0x0 " ] ||
  fail "OK stored \"$stored\""

# The next /s shows the 4-simplex in wire frame: pens only. The tesseract's
# 32 edges draw 8 100 to 9 700 pen pixels in the first seconds of the first
# turn here (saver_picture.sh holds it to at least 7 000), the simplex's 10
# edges 3 800 to 5 800. Made opaque with O, every face is a shade of a
# simplex cell's colour.
xdotool mousemove 512 384
start_saver saver /s
wait_window Tesra >/dev/null
wait_shot simplex-wire edges_drawn || true
white=$(pixels simplex-wire "$PEN_WHITE")
blue=$(pixels simplex-wire "$PEN_BLUE")
red=$(pixels simplex-wire "$PEN_RED")
yellow=$(pixels simplex-wire "$PEN_YELLOW")
black=$(pixels simplex-wire "0 0 0")
pens=$((white + blue + red + yellow))
note "simplex wire frame: white=$white blue=$blue red=$red yellow=$yellow black=$black"
[ "$white" -ge 300 ] || fail "too few white edge pixels"
[ "$blue" -ge 300 ] || fail "too few dark blue edge pixels"
[ $((black + pens)) -eq $((1024 * 768)) ] || fail "the wire frame has pixels of no pen"
[ "$pens" -le 6500 ] || fail "$pens pen pixels: more edges than a simplex has"
xdotool key o
wait_shot simplex-opaque faces_drawn || true
counts=$(faces simplex-opaque "$SIMPLEX_TABLE")
note "simplex made opaque: $counts"
[ "$(field "$counts" other)" -eq 0 ] || fail "a face that is no shade of a simplex cell"
[ "$(field "$counts" shades)" -ge 2 ] || fail "fewer than two shaded faces"
xdotool key x
expect_exit "$saver" "saver after X"

# The four new shapes follow "Simplex" in the group: Down three more times
# reaches the 120-cell, and OK stores Shape 4 with Cube 0, which an older
# build reads as the 4-simplex. The dialog opens again with it chosen.
reg_reset
open_dialog
xdotool key Tab Tab Down Down Down Down
check_states 1 1 0 0 0 0 1 0
xdotool key Return
expect_exit "$dlg" "OK on the 120-cell"
stored=$(reg_values "$TESRA_KEY" | sort | tr '\n' ' ')
note "stored: $stored"
[ "$stored" = "Cube REG_DWORD 0x0 Opaque REG_DWORD 0x1 Rotate3D REG_DWORD 0x1 Shape REG_DWORD 0x4 " ] ||
  fail "OK on the 120-cell stored \"$stored\""
open_dialog
check_states 1 1 0 0 0 0 1 0
xdotool key Escape
expect_exit "$dlg" "Escape"

# ------------------------------------------------ stored values; Cancel
# Stored zeros open the dialog with the box clear and "Simplex" chosen; a
# stored 2 goes to the check box as it is, which shows it checked. Changing
# everything and then cancelling leaves the stored values alone.
reg_reset
reg_dword "$TESRA_KEY" Opaque 0
reg_dword "$TESRA_KEY" Cube 0
reg_dword "$TESRA_KEY" Rotate3D 2
open_dialog
check_states 0 1 0 1
xdotool key space Tab space Tab Up
check_states 1 0 1 0
xdotool key Escape
expect_exit "$dlg" "Escape"
stored=$(reg_values "$TESRA_KEY" | sort | tr '\n' ' ')
[ "$stored" = "Cube REG_DWORD 0x0 Opaque REG_DWORD 0x0 Rotate3D REG_DWORD 0x2 " ] ||
  fail "Escape changed the stored options to \"$stored\""
note "Escape stored nothing"

# Cancel on a missing key does not create it. This dialog has an owner
# given as /c:<handle>, the window of our preview host.
reg_reset
start host "$WORK/host.log" wine "$TESRA_PREVIEW_HOST" "$(windows_path "$WORK/stop")"
owner=$(wait_line "$WORK/host.log" '^window [0-9]+$')
owner=${owner#window }
start_saver dlg "/c:$owner"
wait_window "$CAPTION" >/dev/null
[ "$(field "$(probe find '#32770' "$CAPTION")" owner)" = "$owner" ] ||
  fail "the dialog is not owned by window $owner"
note "/c:$owner gives the dialog that owner"
xdotool key space
check_states 0 1 1 0
xdotool key Tab Tab Tab Tab space
expect_exit "$dlg" "Cancel button"
[ -z "$(reg_values "$TESRA_KEY")" ] || fail "Cancel created the key"
wine reg query "$TESRA_KEY" >/dev/null 2>&1 && fail "Cancel created the key"
note "Cancel stored nothing"
touch "$WORK/stop"
expect_exit "$host" "owner window's program"
