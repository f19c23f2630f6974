# A headless sway compositor with XWayland for tests, run as the ordinary
# user of tests/support/as_test_user.sh (sway will not run as root), with a
# runtime folder and a configuration of its own. Source this file.
#
#   sway_start [OUTPUTS]  starts sway with OUTPUTS headless outputs (1 by
#                         default) and waits until its Wayland socket and
#                         its X display are there; sets
#                           SWAY_PID         the compositor's process id
#                           SWAY_DIR         its private XDG_RUNTIME_DIR
#                                            (0700, owned by the test user)
#                           WAYLAND_DISPLAY  its Wayland socket's name
#                           DISPLAY          its XWayland display (":N")
#                           SWAYSOCK         its IPC socket
#                         and returns 1 (with sway's log on stderr) when
#                         it does not come up within SWAY_START_S seconds
#                         (60 by default).
#   sway_run CMD...       runs CMD as the test user in sway's environment
#                         (XDG_RUNTIME_DIR, WAYLAND_DISPLAY, DISPLAY,
#                         SWAYSOCK); the caller's other variables are kept.
#   sway_stop             ends sway and the XWayland server it started, by
#                         their process ids, and removes SWAY_DIR. Safe to
#                         call twice, and from an EXIT trap.
#   sway_log              sway's output so far (for a failure's message).
#
# Files that CMD must write go in a folder handed to the user with
# as_test_user_dir (tests/support/as_test_user.sh).

_sway_support=$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)
. "$_sway_support/as_test_user.sh"

SWAY_PID=
SWAY_DIR=

sway_run() {
  "$_sway_support/as_test_user.sh" env XDG_RUNTIME_DIR="$SWAY_DIR" \
    WAYLAND_DISPLAY="$WAYLAND_DISPLAY" DISPLAY="$DISPLAY" SWAYSOCK="$SWAYSOCK" "$@"
}

sway_log() {
  [ -n "$SWAY_DIR" ] && [ -f "$SWAY_DIR/sway.log" ] && cat "$SWAY_DIR/sway.log"
  return 0
}

sway_start() {
  local outputs=${1:-1} deadline
  SWAY_DIR=$(mktemp -d /tmp/tesra-sway-XXXXXX)
  chmod 0700 "$SWAY_DIR"
  # The configuration: XWayland on, nothing else; once the compositor is
  # up, its exec line tells us the names of its sockets.
  cat >"$SWAY_DIR/report.sh" <<'REPORT'
#!/bin/sh
printf '%s %s %s\n' "$WAYLAND_DISPLAY" "$DISPLAY" "$SWAYSOCK" >"$XDG_RUNTIME_DIR/env.tmp"
mv "$XDG_RUNTIME_DIR/env.tmp" "$XDG_RUNTIME_DIR/env"
REPORT
  chmod 0755 "$SWAY_DIR/report.sh"
  printf 'xwayland enable\nexec %s\n' "$SWAY_DIR/report.sh" >"$SWAY_DIR/config"
  as_test_user_dir "$SWAY_DIR"
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    WLR_HEADLESS_OUTPUTS="$outputs" XDG_RUNTIME_DIR="$SWAY_DIR" \
    "$_sway_support/as_test_user.sh" env -u WAYLAND_DISPLAY -u DISPLAY -u SWAYSOCK \
    sway --config "$SWAY_DIR/config" >"$SWAY_DIR/sway.log" 2>&1 &
  SWAY_PID=$!
  deadline=$((SECONDS + ${SWAY_START_S:-60}))
  while [ ! -s "$SWAY_DIR/env" ]; do
    if ! kill -0 "$SWAY_PID" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
      echo "sway_lib: sway did not come up; its log:" >&2
      sway_log | tail -30 >&2
      return 1
    fi
    sleep 0.05
  done
  read -r WAYLAND_DISPLAY DISPLAY SWAYSOCK <"$SWAY_DIR/env"
  export WAYLAND_DISPLAY DISPLAY SWAYSOCK
  if [ -z "$DISPLAY" ]; then
    echo "sway_lib: sway started without XWayland; its log:" >&2
    sway_log | tail -30 >&2
    return 1
  fi
}

# The process id of the XWayland server of our display: wlroots starts it
# detached from sway (its parent is init), so it is found by its command
# line, "Xwayland :N ...", among the test user's processes.
_sway_xwayland_pid() {
  local uid f argv0 argv1
  [ -n "${DISPLAY:-}" ] || return 0
  uid=$(id -u tesra-test 2>/dev/null || id -u)
  for f in /proc/[0-9]*; do
    [ "$(stat -c %u "$f" 2>/dev/null)" = "$uid" ] || continue
    { IFS= read -r -d '' argv0 && IFS= read -r -d '' argv1; } <"$f/cmdline" 2>/dev/null || continue
    if [ "${argv0##*/}" = Xwayland ] && [ "$argv1" = "$DISPLAY" ]; then
      echo "${f#/proc/}"
    fi
  done
  return 0
}

sway_stop() {
  local xwayland p deadline
  if [ -n "$SWAY_PID" ]; then
    # XWayland ends with its compositor; one left behind is ended by its id.
    xwayland=$(_sway_xwayland_pid)
    kill "$SWAY_PID" 2>/dev/null || true
    wait "$SWAY_PID" 2>/dev/null || true
    for p in $xwayland; do
      deadline=$((SECONDS + 10))
      while kill -0 "$p" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
      kill -9 "$p" 2>/dev/null || true
    done
    SWAY_PID=
  fi
  if [ -n "$SWAY_DIR" ]; then
    rm -rf "$SWAY_DIR"
    SWAY_DIR=
  fi
}
