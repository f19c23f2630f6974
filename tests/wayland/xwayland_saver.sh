#!/usr/bin/env bash
# The full-screen saver on the X display of a Wayland compositor: a
# headless sway with XWayland, the compositor and tesra run as the test
# user. `tesra /s` must still run 5 s after its window appears (its own
# mapping moves the focus, which the window manager of XWayland takes back
# at once), and end at once, with status 0, on a key.
#   xwayland_saver.sh TESRA
# TESRA_BACKEND=x11 keeps the program on X11, which a Wayland desktop would
# otherwise not choose.
# The key is sent with xdotool through XTEST on the XWayland display: it
# enters the X server as a real key, which reaches the saver's keyboard
# grab. Keys sent on the Wayland side (wtype) go to the surface sway gives
# the keyboard, which is never the saver's override-redirect window.
set -euo pipefail
tesra=$1
. "$(dirname "$0")/compositor.sh"

fail() {
  echo "xwayland_saver: $*" >&2
  [ -n "${work:-}" ] && [ -s "$work/stderr.txt" ] && sed 's/^/  tesra: /' "$work/stderr.txt" >&2
  [ -n "${COMPOSITOR_DIR:-}" ] && [ -f "$COMPOSITOR_DIR/compositor.log" ] &&
    tail -n 20 "$COMPOSITOR_DIR/compositor.log" | sed 's/^/  sway: /' >&2
  exit 1
}

for tool in sway Xwayland xdotool setpriv; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

TESRA_PID=
work=
cleanup() {
  if [ -n "$TESRA_PID" ]; then kill "$TESRA_PID" 2>/dev/null || true; wait "$TESRA_PID" 2>/dev/null || true; fi
  compositor_stop
  [ -n "$work" ] && rm -rf "$work"
}
trap cleanup EXIT

# The program where the test user can run it, with its settings beside.
work=$(mktemp -d /tmp/tesra-xwayland-XXXXXX)
cp "$tesra" "$work/tesra"
mkdir "$work/config"
as_test_user_dir "$work"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

compositor_start sway xwayland || fail "sway did not start"

as_user env TESRA_BACKEND=x11 XDG_CONFIG_HOME="$work/config" "$work/tesra" /s 2>"$work/stderr.txt" &
TESRA_PID=$!
started=$(now_ms)

# Its window, with a generous deadline for a loaded machine.
deadline=$((SECONDS + 60))
until as_user xdotool search --onlyvisible --name '^Tesra$' >/dev/null 2>&1; do
  if ! kill -0 "$TESRA_PID" 2>/dev/null; then
    wait "$TESRA_PID" && status=0 || status=$?
    TESRA_PID=
    fail "tesra /s ended after $(($(now_ms) - started)) ms, status $status, before its window showed"
  fi
  [ $SECONDS -lt $deadline ] || fail "no window of tesra within 60 s"
  sleep 0.05
done
shown=$(now_ms)
echo "window shown $((shown - started)) ms after the start"

# Still running 5 s later: this wait is the point of the test.
while [ $(($(now_ms) - shown)) -lt 5000 ]; do
  if ! kill -0 "$TESRA_PID" 2>/dev/null; then
    wait "$TESRA_PID" && status=0 || status=$?
    TESRA_PID=
    fail "tesra /s ended $(($(now_ms) - shown)) ms after its window showed, status $status"
  fi
  sleep 0.1
done

as_user xdotool key x || fail "xdotool could not send the key"
sent=$(now_ms)
deadline=$((SECONDS + 20))
while kill -0 "$TESRA_PID" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "tesra /s still runs 20 s after a key"
  sleep 0.01
done
wait "$TESRA_PID" && status=0 || status=$?
TESRA_PID=
ended=$(now_ms)
[ "$status" -eq 0 ] || fail "tesra /s ended on a key with status $status"
echo "ended $((ended - sent)) ms after the key, status 0"
