#!/usr/bin/env bash
# tesra under the real xscreensaver daemon, in a private Xvfb, as a user
# made for the test (the daemon will not start hacks as root) with a
# scratch HOME whose ~/.xscreensaver lists only tesra, in the multi-line
# form of the README:
#   xscreensaver-command -activate shows the tesseract in the daemon's
#   window, -deactivate ends the hack with no process left;
#   and the preview command line of xscreensaver's settings program
#   (-root -window-id ID, as it writes them) draws into a window of the test's.
#   daemon.sh TESRA HOST_WINDOW [SHOTS_DIR]
set -euo pipefail
tesra=$1
host_window=$2
shots=${3:-}
. "$(dirname "$0")/xsession.sh"

fail() {
  echo "daemon: $*" >&2
  [ -f "${log:-}" ] && sed 's/^/  xscreensaver: /' "$log" | tail -20 >&2
  exit 1
}

for tool in xscreensaver xscreensaver-command setpriv; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

user=tesra-xs-test
if ! id -u "$user" >/dev/null 2>&1; then
  useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
fi
home=$(mktemp -d /tmp/tesra-xs-home-XXXXXX)
log=$home/xscreensaver.log
DAEMON_PID=
HOST_PID=
PREVIEW_PID=
cleanup() {
  local p
  for p in "$PREVIEW_PID" "$DAEMON_PID" "$HOST_PID"; do
    if [ -n "$p" ]; then kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; fi
  done
  exec 7>&- 2>/dev/null || true
  stop_xvfb
  rm -rf "$home"
}
trap cleanup EXIT

# The program where the test's user can run it, with its settings beside.
mkdir -p "$home/bin"
cp "$tesra" "$home/bin/tesra"
cat >"$home/.xscreensaver" <<CONF
mode:		one
selected:	0
lock:		False
splash:		False
fade:		False
unfade:		False
timeout:	0:30:00
cycle:		0:00:00
programs:							      \\
  "Tesra"  $home/bin/tesra -root					    \\n\\
  "Tesra wire"  $home/bin/tesra -root -wireframe			    \\n
CONF
chown -R "$user" "$home"
chmod 755 "$home"

as_user() {
  setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
    env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin "$@"
}
hack_pids() {
  pgrep -u "$user" -f "^$home/bin/tesra" || true
}
hack_runs() {
  [ -n "$(hack_pids)" ]
}
no_hack_runs() {
  [ -z "$(hack_pids)" ]
}
daemon_answers_or_ended() {
  as_user xscreensaver-command -time >/dev/null 2>&1 || ! kill -0 "$DAEMON_PID" 2>/dev/null
}

start_xvfb -ac
# On a loaded machine the daemon has been seen to end at once without a
# word; it is started again then, a few times at most.
for attempt in 1 2 3; do
  as_user xscreensaver -no-splash >"$log" 2>&1 &
  DAEMON_PID=$!
  if ! wait_until 60 daemon_answers_or_ended; then
    kill "$DAEMON_PID" 2>/dev/null || true
    wait "$DAEMON_PID" 2>/dev/null || true
    DAEMON_PID=
    fail "the daemon neither answers nor ends"
  fi
  as_user xscreensaver-command -time >/dev/null 2>&1 && break
  wait "$DAEMON_PID" 2>/dev/null || true
  echo "daemon: the daemon ended at once (attempt $attempt)" >&2
  sed 's/^/  xscreensaver: /' "$log" | tail -5 >&2
  DAEMON_PID=
done
[ -n "$DAEMON_PID" ] || fail "the daemon ended"
as_user xscreensaver-command -time >/dev/null 2>&1 || fail "the daemon does not answer"

echo "=== -activate"
as_user xscreensaver-command -activate >/dev/null
wait_until 60 hack_runs || fail "no tesra started after -activate"
hack=$(hack_pids | head -n 1)
status=0
wait_for_picture "$hack" root 0.005 || status=$?
[ -n "$shots" ] && import -window root "$shots/xscreensaver-activate.png" 2>/dev/null
[ "$status" -ne 1 ] || fail "tesra ended while the daemon was active"
[ "$status" -eq 0 ] || fail "the daemon's window stayed black (mean $PICTURE_MEAN)"
hack_runs || fail "tesra ended while the daemon was active"

echo "=== -deactivate"
as_user xscreensaver-command -deactivate >/dev/null
wait_until 60 no_hack_runs || fail "tesra still runs after -deactivate: $(hack_pids)"

echo "=== the settings program's preview command line"
fifo=$home/host.in
mkfifo "$fifo"
"$host_window" 320 240 <"$fifo" >"$home/host.id" &
HOST_PID=$!
exec 7>"$fifo"
wait_until 60 test -s "$home/host.id" || true
id=$(cat "$home/host.id")
[ -n "$id" ] || fail "the test's window did not appear"
as_user "$home/bin/tesra" -root -window-id "$id" &
PREVIEW_PID=$!
status=0
wait_for_picture "$PREVIEW_PID" "$id" 0.005 || status=$?
[ -n "$shots" ] && import -window "$id" "$shots/xscreensaver-preview.png" 2>/dev/null
[ "$status" -ne 1 ] || fail "tesra -root -window-id $id ended at once"
[ "$status" -eq 0 ] || fail "nothing was drawn into $id (mean $PICTURE_MEAN)"

echo "=== xscreensaver: all checks passed"
