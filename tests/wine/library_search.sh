#!/usr/bin/env bash
# The password libraries come from the system directory only. A library of
# ours planted as "PASSWORD.CPL" and "MPR.DLL" beside tesra.scr and in its
# current directory marks a file when it is loaded and refuses every
# password. Wine is told to report Windows 98 to tesra.scr, the platform on
# which the saver asks PASSWORD.CPL before it closes.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"

app="$WORK/app"
cwd="$WORK/cwd"
mark="$WORK/mark"
system_cpl="$WINEPREFIX/drive_c/windows/system32/password.cpl"
mkdir -p "$app" "$cwd"
cp "$TESRA_SCR" "$TESRA_WINDOW_PROBE" "$app/"
for dir in "$app" "$cwd"; do
  cp "$TESRA_PLANTED_DLL" "$dir/PASSWORD.CPL"
  cp "$TESRA_PLANTED_DLL" "$dir/MPR.DLL"
done
export TESRA_PLANTED_MARK
TESRA_PLANTED_MARK=$(windows_path "$mark")
AT_EXIT+=("rm -f '$system_cpl'" "wine reg delete '$APP_KEY' /f >/dev/null 2>&1")
cd "$cwd"
# Wine would load its own MPR.DLL for any file of that name; native first
# lets a planted copy win the plain search, as it would on Windows.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mpr=n,b"

marks() {
  if [ -f "$mark" ]; then grep -c tesra.scr "$mark" || true; else echo 0; fi
}
# marked N: the planted library has been asked N times.
marked() {
  [ "$(marks)" -ge "$1" ]
}

# The planted copies are what a plain search by name finds: one in the
# program's folder, the other in the current directory.
wine "$app/window-probe.exe" load PASSWORD.CPL >/dev/null || fail "the planted library does not load"
wine "$TESRA_WINDOW_PROBE" load PASSWORD.CPL >/dev/null || fail "the planted library does not load"
wine "$app/window-probe.exe" load MPR.DLL >/dev/null || fail "the planted library does not load"
[ "$(grep -c 'planted library loaded' "$mark")" -eq 3 ] || fail "the planted library leaves no mark"
rm -f "$mark"
note "a plain search by name loads the planted copies"

# With no password library in the system directory the saver closes at the
# first trigger, also past the grace period ("Password Delay" 0), and loads
# none of the planted copies.
reg_reset
reg_dword "$SAVERS_KEY" "Password Delay" 0
wine reg add "$APP_KEY" /v Version /d win98 /f >/dev/null 2>&1
xdotool mousemove 512 384
start_saver saver /s
wait_window Tesra >/dev/null
# At least a moment after the start, so that the key comes past a grace
# period of 0 (a busy machine only makes the moment longer).
sleep 0.2
xdotool key x
expect_exit "$saver" "saver with no system password library"
[ "$(marks)" -eq 0 ] || fail "the saver loaded a planted PASSWORD.CPL"

# The password change loads the system's MPR.DLL (whose PwdChangePasswordA
# is a stub in Wine), not the planted ones.
start_saver saver /a 0
expect_exit "$saver" "tesra.scr /a 0"
[ "$(marks)" -eq 0 ] || fail "the saver loaded a planted MPR.DLL"
note "no planted library was loaded"

# The same library in the system directory is loaded: it refuses the
# password, so past the grace period the saver stays open and asks again at
# the next trigger; within the grace period it closes without asking.
cp "$TESRA_PLANTED_DLL" "$system_cpl"
start_saver saver /s
wait_window Tesra >/dev/null
sleep 0.2  # past the grace period of 0, as above
xdotool key x
wait_until marked 1 || fail "the system's PASSWORD.CPL was not asked"
expect_running "$saver" 1000 "saver after a refused password"
[ "$(marks)" -eq 1 ] || fail "the system's PASSWORD.CPL was asked $(marks) times"
xdotool click 1
wait_until marked 2 || fail "the password was not asked again"
expect_running "$saver" 1000 "saver after a second refused password"
[ "$(marks)" -eq 2 ] || fail "the password was asked $(marks) times"
kill "$saver"
wait "$saver" 2>/dev/null || true

reg_dword "$SAVERS_KEY" "Password Delay" 15
start_saver saver /s
wait_window Tesra >/dev/null
xdotool key x
expect_exit "$saver" "saver within the grace period"
[ "$(marks)" -eq 2 ] || fail "the password was asked within the grace period"
