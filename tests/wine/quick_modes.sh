#!/usr/bin/env bash
# Run modes that end at once with exit code 0 and show no window: an unknown
# switch, a lone slash, a preview without a usable parent, and the password
# change (/a), for which Wine's MPR.DLL offers PwdChangePasswordA as a stub
# that shows no dialog.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

reg_reset
# Every window mapped on the screen is reported to a watcher of the root
# window; a /c run shows that it sees the saver's windows. The watcher has
# sent its request for the reports once it sits in poll() waiting for
# them, and has written out what came once it sits there again.
start watcher "$WORK/xev.log" xev -root -event substructure
watcher_waits() {
  grep -q poll "/proc/$watcher/wchan" 2>/dev/null
}
wait_until watcher_waits || fail "the watcher of the root window does not start"

for args in "/x" "/" "-" "/p 0" "/p 1" "/p scrprev" "/a 0" "/a"; do
  # shellcheck disable=SC2086
  start_saver saver $args
  expect_exit "$saver" "tesra.scr $args"
done
wait_until watcher_waits || fail "the watcher of the root window does not settle"
mapped=$(grep -c MapNotify "$WORK/xev.log" || true)
[ "$mapped" -eq 0 ] || fail "$mapped windows were shown"
note "no window was shown"

start_saver saver /c
wait_window 'Tesra Screen Saver Configuration Dialog' >/dev/null
xdotool key Escape
expect_exit "$saver" "tesra.scr /c"
wait_until grep -q MapNotify "$WORK/xev.log" || fail "the watcher saw no window"
