#!/usr/bin/env bash
# Pictures of xscreensaver's settings program with tesra selected, for the
# README: its preview pane and Tesra's settings dialog there. Installs the
# tesra package from build/packages/ (scripts/package.sh) for the run and
# removes it again; runs the daemon and the settings program as the test
# user of tests/xscreensaver/daemon.sh in a private Xvfb. Run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/xscreensaver/xsession.sh
user=tesra-xs-test
id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
home=$(mktemp -d /tmp/tesra-xs-home-XXXXXX)
DAEMON_PID=
SETTINGS_PID=
cleanup() {
  local p
  for p in $SETTINGS_PID $DAEMON_PID; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  stop_xvfb
  dpkg -r tesra >/dev/null 2>&1 || true
  rm -rf "$home"
}
trap cleanup EXIT
dpkg -i build/packages/tesra_*.deb >/dev/null

cat >"$home/.xscreensaver" <<CONF
mode:		one
selected:	0
lock:		False
splash:		False
programs:	"Tesra" tesra -root \\n
CONF
chown -R "$user" "$home"
chmod 755 "$home"
as_user() {
  setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
    env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin "$@"
}

XVFB_SCREEN=1100x800x24 start_xvfb -ac
as_user xscreensaver -no-splash >/dev/null 2>&1 &
DAEMON_PID=$!
sleep 2
as_user xscreensaver-settings >/dev/null 2>&1 &
SETTINGS_PID=$!
sleep 6
import -window root -crop 1100x656+0+0 -strip PNG8:docs/xscreensaver-settings.png
# "Settings..." below the preview pane, where this screen size puts it;
# without a window manager the dialog opens under the main window.
xdotool mousemove 862 540
sleep 0.5
xdotool click 1
sleep 3
for w in $(xdotool search --name "Tesra Settings"); do
  xdotool windowraise "$w" windowmove "$w" 0 0 2>/dev/null || true
done
sleep 2
import -window root -crop 366x549+0+0 -strip PNG8:docs/xscreensaver-tesra-settings.png
ls -l docs/xscreensaver-*.png
