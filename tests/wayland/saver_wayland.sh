#!/usr/bin/env bash
# The Linux saver on Wayland, end to end, each case under a compositor of
# its own started headless as the test user (compositor.sh):
#   saver    sway, one output: /p, /l and --window-id, which name X windows,
#            fail with a word; the overlay covers it with the whole picture,
#            a command key changes it, a key, a motion beyond the mouse
#            threshold and a button end it (and a motion within does not)
#   outputs  sway, two outputs, one at scale 2: each shows the whole
#            picture, the scaled one drawn at its own pixels; an output
#            added while it runs gets the picture
#   root     sway: --root draws on the background layer, under an ordinary
#            window (the dialog), which keeps the keys
#   dialog   sway: /c as a toplevel: clicks on a box and a radio button,
#            Space and a click on OK store the choices in the registry file
#   message  sway: an OK that cannot store the settings shows a message box
#            (a toplevel of its own) over the dialog, which stays open;
#            Enter closes the box, Escape then the dialog
#   toplevel sway, its layer shell not used: a full-screen xdg_toplevel
#            shows the picture; a key ends it, and so does another window
#            that takes the keyboard
#   lost     sway quits under the saver: one line on stderr, status 1
#   weston   weston (no layer shell): a full-screen xdg_toplevel of the
#            output's size gets buffers, and the saver ends with weston;
#            --root is refused with a word
# Pictures are compared pixel for pixel with the frames that the headless
# back end renders for the same monitors (wl_frame_match), both from the
# start pose of one seed (TESRA_SEED).
# Usage: saver_wayland.sh CASE TESRA SHOT_STATS VIRTUAL_POINTER FRAME_MATCH SHOTS_DIR
set -euo pipefail
case_name=$1 tesra=$2 stats=$3 vpointer=$4 match=$5 shots=$6
here=$(cd "$(dirname "$0")" && pwd)
export TESRA_SEED=7
# shellcheck source=compositor.sh
source "$here/compositor.sh"
mkdir -p "$shots"

fail() {
  echo "FAIL ($case_name): $*" >&2
  [ -n "${COMPOSITOR_DIR:-}" ] && [ -f "$COMPOSITOR_DIR/tesra.err" ] &&
    tail -n 20 "$COMPOSITOR_DIR/tesra.err" | sed "s/^/  tesra: /" >&2
  exit 1
}

saver_pid=
pointer_pid=
dialog_pid=
cleanup() {
  for p in $saver_pid $pointer_pid $dialog_pid; do kill "$p" 2>/dev/null || true; done
  compositor_stop
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Starts tesra with the arguments given, its settings in a folder of its own.
start_tesra() {
  mkdir -p "$COMPOSITOR_DIR/config"
  as_test_user_dir "$COMPOSITOR_DIR/config"
  as_user env XDG_CONFIG_HOME="$COMPOSITOR_DIR/config" "$tesra" "$@" \
    >"$COMPOSITOR_DIR/tesra.out" 2>"$COMPOSITOR_DIR/tesra.err" &
  saver_pid=$!
}

# Waits for the saver to end; sets status. False when it does not in time.
wait_exit() {
  local deadline=$(($(date +%s) + $1))
  while kill -0 "$saver_pid" 2>/dev/null; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
  status=0
  wait "$saver_pid" || status=$?
  saver_pid=
}

running() {
  kill -0 "$saver_pid" 2>/dev/null
}

# shot NAME [OUTPUT]: a screenshot into $shots/NAME.png; its figures in $fig.
shot() {
  local file=$COMPOSITOR_DIR/$1.png
  if [ -n "${2:-}" ]; then as_user grim -o "$2" "$file"; else as_user grim "$file"; fi
  cp "$file" "$shots/$case_name-$1.png"
  fig=($("$stats" "$file"))
}

# A picture lit inside a black frame: the saver's, not the desktop.
lit_share() {
  shot "$@"
  awk -v s="${fig[2]}" -v l="${fig[3]}" -v t="${fig[4]}" 'BEGIN { exit !(s > 0.002 && l > 0 && t > 0) }'
}

# Waits until output $2 (or the screen) shows a lit picture; shot name $1.
wait_lit() {
  local deadline=$(($(date +%s) + 30))
  until lit_share "$@"; do
    running || fail "tesra ended: $(cat "$COMPOSITOR_DIR/tesra.err")"
    [ "$(date +%s)" -lt "$deadline" ] || fail "nothing lit on ${2:-the screen}"
    sleep 0.1
  done
}

# Waits until two screenshots in a row are the same (a frozen picture).
wait_still() {
  local deadline=$(($(date +%s) + 30)) a=$COMPOSITOR_DIR/still-a.png b=$COMPOSITOR_DIR/still-b.png
  as_user grim ${2:+-o "$2"} "$a"
  while :; do
    sleep 0.2
    as_user grim ${2:+-o "$2"} "$b"
    "$stats" --equal "$a" "$b" && break
    mv "$b" "$a"
    [ "$(date +%s)" -lt "$deadline" ] || fail "the picture on ${2:-the screen} never stands still"
  done
  shot "$@"
}

# The lit box of the figures is whole, off the edges, and undistorted
# (the tesseract is about as wide as high in every pose).
check_box() {
  local w=${fig[0]} h=${fig[1]} l=${fig[3]} t=${fig[4]} r=${fig[5]} b=${fig[6]}
  [ "$r" -ge 0 ] || fail "$1: nothing lit"
  [ "$l" -gt $((w / 20)) ] && [ "$r" -lt $((w - w / 20)) ] || fail "$1: box $l..$r of width $w"
  [ "$t" -gt $((h / 40)) ] && [ "$b" -lt $((h - h / 40)) ] || fail "$1: box $t..$b of height $h"
  awk -v w=$((r - l + 1)) -v h=$((b - t + 1)) 'BEGIN { q = w / h; exit !(q > 0.6 && q < 1.6) }' ||
    fail "$1: box $((r - l + 1)) x $((b - t + 1)) is distorted"
}

scaled_output() {
  as_user swaymsg -t get_outputs | grep -q '"scale": 2.0'
}

seat_has_pointer() {
  as_user swaymsg -t get_seats | grep -q '"capabilities": [1-9]'
}

# The dialog's face (the button face colour, F0F0F0) covers a good part
# of the screen.
dialog_shown() {
  shot with-window
  [ "$("$stats" --count F0F0F0 "$COMPOSITOR_DIR/with-window.png")" -gt 40000 ]
}

# The dialog's place on the screen, from sway's tree: dialog_x, dialog_y.
dialog_placed() {
  local at
  at=$(as_user swaymsg -t get_tree -r | python3 -c '
import json, sys
def walk(n):
    if n.get("app_id") == "tesra":
        r, w = n["rect"], n["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"])
        sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))
sys.exit(1)') || return 1
  read -r dialog_x dialog_y <<<"$at"
}

# click X Y: a click of the first button at (X, Y) of the dialog.
click() {
  as_user swaymsg seat - cursor set $((dialog_x + $1)) $((dialog_y + $2)) >/dev/null
  as_user swaymsg seat - cursor press button1 >/dev/null
  as_user swaymsg seat - cursor release button1 >/dev/null
}

dialog_listed() {
  as_user swaymsg -t get_tree | grep -q '"name": "Tesra Screen Saver Configuration'
}

# The message box, a toplevel named by its caption alone.
box_listed() {
  as_user swaymsg -t get_tree | grep -q '"name": "Tesra"'
}
box_gone() {
  ! box_listed
}
# The message box holds the keyboard: keys typed before it does go to the
# dialog under it.
box_focused() {
  as_user swaymsg -t get_tree -r | python3 -c '
import json, sys
def walk(n):
    if n.get("focused") and n.get("name") == "Tesra":
        sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))
sys.exit(1)'
}

# The dialog's picture differs from its first one.
dialog_changed() {
  as_user grim "$COMPOSITOR_DIR/changed.png"
  ! "$stats" --equal "$COMPOSITOR_DIR/with-window.png" "$COMPOSITOR_DIR/changed.png"
}

# A window of another program has the focus.
window_focused() {
  as_user swaymsg -t get_tree | grep -q '"app_id": "[^"]'
}

commits_above() {
  [ "$(grep -c 'wl_surface@[0-9]*\.commit()' "$COMPOSITOR_DIR/tesra.err")" -gt "$1" ]
}

# same_as_rendered MONITORS SHOT X Y [SHOT X Y ...]: every shot (a name
# given to shot) equals, pixel for pixel, one of the first frames rendered
# for those monitors, at its place in their virtual screen.
same_as_rendered() {
  local layout=$1 args=() found
  shift
  while [ $# -gt 0 ]; do
    args+=("$COMPOSITOR_DIR/$1.png" "$2" "$3")
    shift 3
  done
  found=$("$match" "$layout" 700 "${args[@]}" | tr '\n' ' ')
  case " $found " in
    *" 0 "*) fail "a screenshot equals no rendered frame of $layout (frames: $found)" ;;
  esac
  echo "screenshots are frames $found of $layout"
}

# start_pointer [--keyboard]: a virtual pointer (and keyboard) on the seat.
# A keyboard that stays keeps wtype's keys from a race: wtype's own
# keyboard comes and goes with each key, and its key can be over before a
# client that had no keyboard has made its object for it.
start_pointer() {
  as_user "$vpointer" "$@" >"$COMPOSITOR_DIR/pointer.out" 2>&1 &
  pointer_pid=$!
  wait_for 30 grep -q ready "$COMPOSITOR_DIR/pointer.out" || fail "no virtual pointer"
  wait_for 30 seat_has_pointer ||
    fail "the seat has no pointer"
}

case $case_name in
  saver)
    compositor_start sway
    # Window ids name X windows, and there is no X display here.
    for args in "/p 12345" "/l 0x200006" "--window-id 0x200006"; do
      # shellcheck disable=SC2086
      start_tesra $args
      wait_exit 30 || fail "tesra $args did not end"
      [ "$status" -ne 0 ] || fail "tesra $args: status 0 without an X display"
      grep -q "name X windows" "$COMPOSITOR_DIR/tesra.err" || fail "tesra $args: no word why"
    done
    start_pointer --keyboard
    start_tesra /s
    wait_lit first
    check_box first
    same_as_rendered 1280x720+0+0 first 0 0
    opaque=${fig[2]}
    # O switches between faces and edges: far fewer pixels lit.
    as_user wtype o
    deadline=$(($(date +%s) + 30))
    until shot wire && awk -v a="$opaque" -v b="${fig[2]}" 'BEGIN { exit !(b < a / 2) }'; do
      [ "$(date +%s)" -lt "$deadline" ] || fail "O did not change the picture (${fig[2]} of $opaque lit)"
      sleep 0.1
    done
    check_box wire
    # Within the threshold of 50 the saver stays; beyond it, it ends.
    as_user swaymsg seat - cursor move 10 10 >/dev/null
    as_user wtype o
    wait_lit after-small-move
    running || fail "a motion within the mouse threshold ended the saver"
    as_user swaymsg seat - cursor move 200 0 >/dev/null
    wait_exit 30 || fail "a motion beyond the threshold did not end the saver"
    [ "$status" -eq 0 ] || fail "status $status after a motion"
    # A button ends it.
    start_tesra /s
    wait_lit second
    as_user swaymsg seat - cursor press button1 >/dev/null
    as_user swaymsg seat - cursor release button1 >/dev/null
    wait_exit 30 || fail "a button did not end the saver"
    # Any key that is no command ends it.
    start_tesra /s
    wait_lit third
    as_user wtype x
    wait_exit 30 || fail "a key did not end the saver"
    [ "$status" -eq 0 ] || fail "status $status after a key"
    ;;

  outputs)
    compositor_start sway
    start_pointer --keyboard
    as_user swaymsg create_output >/dev/null
    as_user swaymsg output HEADLESS-2 resolution 2560x1440 scale 2 position 1280 0 >/dev/null
    wait_for 30 scaled_output ||
      fail "no second output at scale 2"
    start_tesra /s
    wait_lit one HEADLESS-1
    wait_lit two HEADLESS-2
    # The monitors as the back end lays them out: HEADLESS-2 has twice the
    # pixels and starts at twice its logical place.
    same_as_rendered 1280x720+0+0,2560x1440+2560+0@192 one 0 0 two 2560 0
    # Edges, no motion, no orbit: a picture that stands still.
    for key in o s s s 3; do as_user wtype "$key"; done
    wait_still one HEADLESS-1
    one=("${fig[@]}")
    check_box one
    wait_still two HEADLESS-2
    two=("${fig[@]}")
    check_box two
    [ "${two[0]}" -eq 2560 ] && [ "${two[1]}" -eq 1440 ] || fail "HEADLESS-2 shot is ${two[0]}x${two[1]}"
    # The same picture at twice the pixels: twice the box, about the same
    # share lit (pens twice as wide), and drawn, not enlarged: most 2x2
    # cells of its lines are not of one colour.
    for i in 3 4 5 6; do
      d=$((two[i] - 2 * one[i]))
      [ "${d#-}" -le 8 ] || fail "box of HEADLESS-2 (${two[*]:3:4}) is not twice HEADLESS-1's (${one[*]:3:4})"
    done
    awk -v a="${one[2]}" -v b="${two[2]}" 'BEGIN { q = b / a; exit !(q > 0.6 && q < 1.6) }' ||
      fail "lit share ${two[2]} at scale 2 against ${one[2]}"
    awk -v f="${two[7]}" 'BEGIN { exit !(f < 0.8) }' || fail "HEADLESS-2 looks enlarged (${two[7]} flat cells)"
    # An output that comes gets the picture (the primary's, fitted to it),
    # and the others keep theirs. (sway 1.7 cannot take a headless output
    # away: its disable fails, so the loss of one is not tried here.)
    as_user swaymsg create_output >/dev/null
    wait_lit three HEADLESS-3
    check_box three
    wait_still one-after HEADLESS-1
    check_box one-after
    "$stats" --equal "$COMPOSITOR_DIR/one.png" "$COMPOSITOR_DIR/one-after.png" ||
      fail "HEADLESS-1 changed when an output came"
    as_user wtype x
    wait_exit 30 || fail "a key did not end the saver"
    [ "$status" -eq 0 ] || fail "status $status"
    ;;

  root)
    compositor_start sway
    start_pointer --keyboard
    start_tesra --root
    wait_lit background
    check_box background
    # An ordinary window over it (our own dialog, an xdg_toplevel) takes
    # the keys: Escape closes it, and the background stays.
    as_user env XDG_CONFIG_HOME="$COMPOSITOR_DIR/config" "$tesra" /c \
      >"$COMPOSITOR_DIR/dialog.out" 2>&1 &
    dialog_pid=$!
    wait_for 30 window_focused || fail "no window over the background"
    wait_for 30 dialog_shown || fail "the dialog is not drawn over the background"
    as_user wtype -k Escape
    wait_for 30 sh -c "! kill -0 $dialog_pid 2>/dev/null" || fail "Escape did not reach the dialog"
    dialog_pid=
    wait_lit after-window
    running || fail "tesra --root ended"
    kill "$saver_pid"
    wait_exit 30 || fail "tesra --root did not end when killed"
    ;;

  dialog)
    compositor_start sway
    start_pointer --keyboard
    start_tesra /c
    wait_for 30 dialog_placed || fail "no dialog window"
    wait_for 30 dialog_shown || fail "the dialog is not drawn"
    # Its controls, in pixels of the dialog (6 x 13 cells, dialog units of
    # 6/4 by 13/8): the "3-D rotation" box, then the "16-cell" button.
    click 25 69
    click 126 116
    # The focus starts on the first tab stop, "Opaque": Space toggles it.
    as_user wtype -k space
    wait_for 30 dialog_changed || fail "the clicks and Space changed nothing on the dialog"
    click 327 125  # OK
    wait_exit 30 || fail "OK did not close the dialog"
    [ "$status" -eq 0 ] || fail "status $status from the dialog"
    stored=$COMPOSITOR_DIR/config/tesra/registry.reg
    for value in '"Opaque"=dword:00000000' '"Rotate3D"=dword:00000000' \
      '"Cube"=dword:00000000' '"Shape"=dword:00000002'; do
      grep -qF "$value" "$stored" || fail "the registry file lacks $value: $(cat "$stored")"
    done
    ;;

  message)
    compositor_start sway
    start_pointer --keyboard
    start_tesra /c
    # A settings folder that its user cannot write: OK cannot store.
    mkdir -p "$COMPOSITOR_DIR/config/tesra"
    as_test_user_dir "$COMPOSITOR_DIR/config/tesra"
    chmod 0555 "$COMPOSITOR_DIR/config/tesra"
    wait_for 30 dialog_placed || fail "no dialog window"
    wait_for 30 dialog_shown || fail "the dialog is not drawn"
    click 327 125  # OK
    wait_for 30 box_listed || fail "no message box after an OK that could not store"
    box_shot=$COMPOSITOR_DIR/box.png
    wait_for 30 as_user grim "$box_shot" || true
    cp "$box_shot" "$shots/message-box.png" 2>/dev/null || true
    running || fail "the dialog ended with the message box"
    wait_for 30 box_focused || fail "the message box does not hold the keyboard"
    as_user wtype -k Return
    wait_for 30 box_gone || fail "Enter did not close the message box"
    running || fail "the dialog ended when its message box closed"
    as_user wtype -k Escape
    wait_exit 30 || fail "Escape did not close the dialog"
    [ "$status" -eq 0 ] || fail "status $status from the dialog"
    [ ! -e "$COMPOSITOR_DIR/config/tesra/registry.reg" ] || fail "a registry file was written"
    ;;

  toplevel)
    # sway with its layer shell hidden from tesra: the path of compositors
    # without one, a full-screen xdg_toplevel per output.
    compositor_start sway
    mkdir -p "$COMPOSITOR_DIR/config"
    as_test_user_dir "$COMPOSITOR_DIR/config"
    as_user env XDG_CONFIG_HOME="$COMPOSITOR_DIR/config" TESRA_WAYLAND_NO_LAYER_SHELL=1 \
      "$tesra" /s >"$COMPOSITOR_DIR/tesra.out" 2>"$COMPOSITOR_DIR/tesra.err" &
    saver_pid=$!
    wait_lit first
    check_box first
    wait_for 30 window_focused || fail "no full-screen window"
    as_user wtype x
    wait_exit 30 || fail "a key did not end the saver"
    [ "$status" -eq 0 ] || fail "status $status"
    # A window of another program that takes the keyboard ends it (a
    # keyboard that stays is needed, so that the focus can move).
    start_pointer --keyboard
    as_user env XDG_CONFIG_HOME="$COMPOSITOR_DIR/config" TESRA_WAYLAND_NO_LAYER_SHELL=1 \
      "$tesra" /s >"$COMPOSITOR_DIR/tesra.out" 2>"$COMPOSITOR_DIR/tesra.err" &
    saver_pid=$!
    wait_lit second
    as_user env XDG_CONFIG_HOME="$COMPOSITOR_DIR/config" "$tesra" /c \
      >"$COMPOSITOR_DIR/dialog.out" 2>&1 &
    dialog_pid=$!
    # sway leaves the focus with a full-screen window: the user moves it.
    wait_for 30 dialog_listed || fail "no dialog window"
    as_user swaymsg '[title="^Tesra Screen Saver Configuration"] focus' >/dev/null
    wait_exit 30 || fail "the saver stayed when another window took the keyboard"
    [ "$status" -eq 0 ] || fail "status $status"
    kill "$dialog_pid" 2>/dev/null || true
    ;;

  lost)
    compositor_start sway
    start_tesra /s
    wait_lit before
    kill "$COMPOSITOR_PID"
    wait_exit 30 || fail "the saver outlived the compositor"
    [ "$status" -ne 0 ] || fail "status 0 after the compositor went"
    [ "$(wc -l <"$COMPOSITOR_DIR/tesra.err")" -eq 1 ] || fail "not one line on stderr"
    grep -q "Wayland compositor was lost" "$COMPOSITOR_DIR/tesra.err" || fail "no word of the loss"
    ;;

  weston)
    compositor_start weston
    mkdir -p "$COMPOSITOR_DIR/config"
    as_test_user_dir "$COMPOSITOR_DIR/config"
    as_user env XDG_CONFIG_HOME="$COMPOSITOR_DIR/config" WAYLAND_DEBUG=1 "$tesra" /s \
      >/dev/null 2>"$COMPOSITOR_DIR/tesra.err" &
    saver_pid=$!
    # Full screen on the output, buffers of its size, frames committed.
    wait_for 30 grep -q "xdg_toplevel@[0-9]*.set_fullscreen" "$COMPOSITOR_DIR/tesra.err" ||
      fail "no full-screen toplevel"
    wait_for 30 grep -q ", 0, 1024, 640, 4096, 1)" "$COMPOSITOR_DIR/tesra.err" ||
      fail "no buffer of the output's size"
    wait_for 30 commits_above 20 ||
      fail "frames are not committed"
    grep -q "zwlr_layer_shell" "$COMPOSITOR_DIR/tesra.err" && fail "weston offered a layer shell"
    # Buffers are reused (at most three are ever made), and after the first
    # picture only the changed boxes are damaged.
    cp "$COMPOSITOR_DIR/tesra.err" "$COMPOSITOR_DIR/protocol.log"
    made=$(grep -c "create_buffer(" "$COMPOSITOR_DIR/protocol.log")
    [ "$made" -ge 1 ] && [ "$made" -le 3 ] || fail "$made buffers made"
    whole=$(grep -c "damage_buffer(0, 0, 1024, 640)" "$COMPOSITOR_DIR/protocol.log" || true)
    [ "$whole" -eq 1 ] || fail "the whole surface was damaged $whole times"
    running || fail "tesra ended"
    # Nothing can be drawn behind weston's windows: --root says so.
    root_saver=$saver_pid
    start_tesra --root
    wait_exit 30 || fail "tesra --root did not end without a layer shell"
    [ "$status" -ne 0 ] || fail "tesra --root: status 0 without a layer shell"
    grep -q "no layer shell" "$COMPOSITOR_DIR/tesra.err" || fail "tesra --root: no word why"
    saver_pid=$root_saver
    kill "$COMPOSITOR_PID"
    wait_exit 30 || fail "the saver outlived weston"
    [ "$status" -ne 0 ] || fail "status 0 after weston went"
    ;;

  *)
    echo "saver_wayland.sh: unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "PASS ($case_name)"
