#!/usr/bin/env bash
# Run modes that end at once with exit code 0 and show no window: an unknown
# switch, a lone slash, a preview without a usable parent, and the password
# change (/a), for which Wine's MPR.DLL offers PwdChangePasswordA as a stub
# that shows no dialog.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

reg_reset
# Every window mapped on the screen is reported to a watcher of the root
# window; a /c run shows that it sees the saver's windows.
start watcher "$WORK/xev.log" xev -root -event substructure
sleep 0.3

for args in "/x" "/" "-" "/p 0" "/p 1" "/p scrprev" "/a 0" "/a"; do
  # shellcheck disable=SC2086
  start_saver saver $args
  expect_exit "$saver" 3000 "tesra.scr $args"
done
sleep 0.3
mapped=$(grep -c MapNotify "$WORK/xev.log" || true)
[ "$mapped" -eq 0 ] || fail "$mapped windows were shown"
note "no window was shown"

start_saver saver /c
wait_window 'Tesra Screen Saver Configuration Dialog' >/dev/null
xdotool key Escape
expect_exit "$saver" 2000 "tesra.scr /c"
sleep 0.3
[ "$(grep -c MapNotify "$WORK/xev.log" || true)" -gt 0 ] || fail "the watcher saw no window"
