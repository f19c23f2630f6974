#!/usr/bin/env bash
# What ends tesra.scr /s and what does not: a key that is no command key, any
# mouse button and a mouse movement beyond the threshold end it with exit
# code 0; movements up to the threshold, Alt+F4 and a key
# pressed with Alt do not.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

# saver_at_centre [SWITCH]: a fresh saver (/s unless told) with the pointer
# in the middle of the screen, where the threshold is measured from; its id
# goes to $saver.
saver_at_centre() {
  xdotool mousemove 512 384
  start_saver saver "${1:-/s}"
  wait_window Tesra >/dev/null
}

# stays_after WHAT: the saver is still running once it has taken the input
# sent before: O, a command key that keeps it running, comes after that
# input, so the picture turning from opaque to wire frame or back shows
# that the saver got that far.
MODE=opaque
wire_shown() {
  [ "$(pixels "$1" "0 0 0")" -ge $((1024 * 768 * 24 / 25)) ]
}
opaque_shown() {
  ! wire_shown "$1"
}
shown_or_ended() {
  ! alive "$saver" || "${MODE}_shown" "$1"
}
stays_after() {
  xdotool key o
  if [ "$MODE" = opaque ]; then MODE=wire; else MODE=opaque; fi
  wait_shot "stays-$MODE" shown_or_ended || fail "$1: no $MODE picture after O"
  expect_running "$saver" 0 "$1"
}

# closes_on WHAT SWITCH XDOTOOL-ARGS...
closes_on() {
  local what=$1 switch=$2
  shift 2
  reg_reset
  saver_at_centre "$switch"
  xdotool "$@"
  expect_exit "$saver" "$what"
}

# The spellings /s, -S and a bare s of the switch share the cases.
closes_on "key X" /s key x
closes_on "key Escape" -S key Escape
closes_on "left button" s click 1
closes_on "middle button" /s click 2
closes_on "right button" -S click 3
closes_on "movement of 60 pixels to the right" s mousemove_relative 60 0
closes_on "movement of 51 pixels up" /s mousemove_relative -- 0 -51

# Another program's window that takes the activation closes it.
reg_reset
saver_at_centre
start host "$WORK/host.log" wine "$TESRA_PREVIEW_HOST" "$(windows_path "$WORK/stop")"
expect_exit "$saver" "another program's window activated"
touch "$WORK/stop"
expect_exit "$host" "that program"

# A WM_KEYDOWN (0x100) of X posted by another process closes it too, which
# shows that the posted close triggers of preview.sh do reach a saver.
reg_reset
saver_at_centre
window=$(probe find ScrClass Tesra | cut -d' ' -f2)
probe post "$window" 0x100 0x58 0 >/dev/null || fail "cannot post to the saver"
expect_exit "$saver" "posted key X"

# Up to the default threshold of 50 pixels in x or in y the saver stays;
# one pixel more ends it. Alt+F4 and Alt+X come as system keys, which the
# saver does not count as a key press.
reg_reset
saver_at_centre
MODE=opaque
xdotool mousemove_relative 10 0
stays_after "movement of 10 pixels"
xdotool mousemove_relative -- 0 -50
stays_after "movement of 10 pixels across and 50 up"
xdotool key alt+F4
stays_after "Alt+F4"
xdotool key alt+x
stays_after "Alt+X"
# A WM_CLOSE (0x10) that the saver did not ask for itself, and the system
# commands SC_CLOSE (0xF060) and SC_SCREENSAVE (0xF140), change nothing.
window=$(probe find ScrClass Tesra | cut -d' ' -f2)
for message in "0x10 0 0" "0x112 0xF060 0" "0x112 0xF140 0"; do
  # shellcheck disable=SC2086
  probe post "$window" $message >/dev/null || fail "cannot post $message"
done
stays_after "posted WM_CLOSE, SC_CLOSE and SC_SCREENSAVE"
xdotool mousemove_relative 40 0
stays_after "movement of 50 pixels across"
xdotool mousemove_relative 1 0
expect_exit "$saver" "movement of 51 pixels across"

# The system's threshold is read from the registry.
reg_reset
reg_dword "$SAVERS_KEY" "Mouse Threshold" 5
saver_at_centre
MODE=opaque
xdotool mousemove_relative 5 5
stays_after "movement of 5 pixels with a threshold of 5"
xdotool mousemove_relative 1 0
expect_exit "$saver" "movement of 6 pixels with a threshold of 5"
