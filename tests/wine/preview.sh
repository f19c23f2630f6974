#!/usr/bin/env bash
# tesra.scr /p <hwnd> in a preview host of ours (a borderless 152 x 112
# window): the saver's child window fills the host's window rectangle, keys,
# buttons, mouse movement and loss of activation leave it running, and the
# host's window closing ends the saver with exit code 0; the screen
# outside the host's window stays as it was.
#
# What is drawn inside cannot be seen under Wine 8.0: a child window of
# another process gets no X window of its own (xwininfo -tree lists none
# under the host's) and what its process draws reaches neither the host's
# window nor the X server. Tried: the host with and without WS_CLIPCHILDREN
# and a background brush, both programs in one Wine virtual desktop
# (explorer /desktop=...), X11 Driver Managed=Y and N, ClientSideGraphics=N;
# the host's area shows only the host's own background each time. So the
# preview's pixels inside a host of a known size are tested on the Linux
# build (SaverX11Test.PreviewDrawsInsideTheHostWindowAndEndsWithIt).
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

reg_reset
start host "$WORK/host.log" wine "$TESRA_PREVIEW_HOST" "$(windows_path "$WORK/stop")"
window=$(wait_line "$WORK/host.log" '^window [0-9]+$')
window=${window#window }
note "host window $window"

# Started from a folder whose name has a blank, so that the program name
# on the command line is quoted, and with the switch spelt /P:<handle>.
mkdir -p "$WORK/screen savers"
cp "$TESRA_SCR" "$WORK/screen savers/tesra.scr"
xdotool mousemove 10 10
sleep 0.3
shot before
start saver "$WORK/saver.log" wine "$WORK/screen savers/tesra.scr" "/P:$window"
child=$(wait_line "$WORK/host.log" '^child [0-9]+ ')
note "$child"
child_id=$(echo "$child" | cut -d' ' -f2)
[ "$(field "$child" class)" = ScrClass ] || fail "child of class $(field "$child" class)"
[ "$(field "$child" title)" = TesraPreview ] || fail "child titled $(field "$child" title)"
[ "$(field "$child" parent)" = 152x112 ] || fail "host window is $(field "$child" parent)"
[ "$(field "$child" size)" = 152x112 ] || fail "child of size $(field "$child" size)"
[ "$(field "$child" at)" = 0,0 ] || fail "child at $(field "$child" at)"
[ "$(probe saver-running)" = running=0 ] || fail "a preview told the system that a saver runs"

# Nothing outside the host's window (at 100,100, 152 x 112) changes while
# the preview runs: the host's area is blanked in both pictures.
sleep 1
shot during
for name in before during; do
  convert "$WORK/$name.png" -fill black -draw 'rectangle 100,100 251,211' "$WORK/$name-outside.png"
done
outside=$(differing_pixels before-outside during-outside)
[ "$outside" -eq 0 ] || fail "the preview changed $outside pixels outside its host's window"

# Input as the user gives it: a key, clicks on the preview, a long mouse
# movement across it.
xdotool key x
xdotool mousemove 176 156 click 1 click 3
xdotool mousemove_relative 100 100
expect_running "$saver" 1000 "preview after a key, clicks and a mouse movement"

# Messages that would close the full-screen saver, posted to the preview:
# WM_KEYDOWN (0x100) of X, WM_LBUTTONDOWN (0x201), WM_RBUTTONDOWN (0x204),
# WM_MOUSEMOVE (0x200) far off, WM_ACTIVATE (0x6) and WM_ACTIVATEAPP (0x1C)
# with a 0 that says the window lost activation.
for message in "0x100 0x58 0" "0x201 1 0" "0x204 2 0" "0x200 0 0x01F401F4" "0x6 0 0" "0x1C 0 0"; do
  # shellcheck disable=SC2086
  probe post "$child_id" $message >/dev/null || fail "cannot post $message to the preview"
done
expect_running "$saver" 1000 "preview after posted close triggers"
grep -q '^child gone' "$WORK/host.log" && fail "the preview window went away"

# The host's window closed as a user closes it: WM_CLOSE (0x10), which
# destroys it.
probe post "$window" 0x10 0 0 >/dev/null || fail "cannot close the host's window"
expect_exit "$saver" "saver after its host's window closed"
expect_exit "$host" "preview host"
