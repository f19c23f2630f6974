#!/usr/bin/env bash
# Run modes that end at once with exit code 0 and show no window: an unknown
# switch, a lone slash, a preview without a usable parent, and the password
# change (/a), for which Wine's MPR.DLL offers PwdChangePasswordA as a stub
# that shows no dialog.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

reg_reset
# Every window mapped on the screen is reported to a watcher of the root
# window; a /c run shows that it sees the saver's windows. A change of a
# property of the root window, which the watcher reports too, shows when it
# listens, and, sent again, that it has reported everything before it.
start watcher "$WORK/xev.log" xev -root -event substructure -event property
AT_EXIT+=("xprop -root -remove TESRA_QUICK_MODES")
reported() {
  grep -c '(TESRA_QUICK_MODES)' "$WORK/xev.log" || true
}
set_and_reported() {
  xprop -root -f TESRA_QUICK_MODES 32c -set TESRA_QUICK_MODES "$RANDOM"
  [ "$(reported)" -gt "$1" ]
}
# mark: changes the property until the watcher reports it.
mark() {
  wait_until set_and_reported "$(reported)" || fail "the watcher of the root window reports nothing"
}
mark

for args in "/x" "/" "-" "/p 0" "/p 1" "/p scrprev" "/a 0" "/a"; do
  # shellcheck disable=SC2086
  start_saver saver $args
  expect_exit "$saver" "tesra.scr $args"
done
mark
mapped=$(grep -c MapNotify "$WORK/xev.log" || true)
[ "$mapped" -eq 0 ] || fail "$mapped windows were shown"
note "no window was shown"

start_saver saver /c
wait_window 'Tesra Screen Saver Configuration Dialog' >/dev/null
xdotool key Escape
expect_exit "$saver" "tesra.scr /c"
mark
[ "$(grep -c MapNotify "$WORK/xev.log" || true)" -gt 0 ] || fail "the watcher saw no window"
