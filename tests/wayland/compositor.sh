#!/usr/bin/env bash
# Starts and stops a headless compositor for the Wayland tests, as the
# ordinary test user (sway refuses root), in a private XDG_RUNTIME_DIR.
# Source it; then:
#   compositor_start sway|weston [xwayland]
#                                  sets COMPOSITOR_PID, XDG_RUNTIME_DIR,
#                                  WAYLAND_DISPLAY (and SWAYSOCK for sway);
#                                  with xwayland (sway only) also DISPLAY,
#                                  the X display of its XWayland
#   compositor_stop                ends it (and its XWayland) and removes
#                                  the folder; safe to call twice
#   as_user CMD...                 runs CMD as the test user in its session
#   wait_for DEADLINE_S CMD...     runs CMD until it succeeds or time is up
# Nothing waits a fixed time: each step polls with a generous deadline.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
as_test_user="$here/../support/as_test_user.sh"
# shellcheck source=../support/as_test_user.sh
source "$as_test_user"

as_user() {
  "$as_test_user" env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
    ${SWAYSOCK:+SWAYSOCK="$SWAYSOCK"} ${DISPLAY:+DISPLAY="$DISPLAY"} "$@"
}

wait_for() {
  local deadline=$(($(date +%s) + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

compositor_start() {
  local kind=$1 xwayland=disable
  [ "${2:-}" = xwayland ] && xwayland=enable
  COMPOSITOR_DIR=$(mktemp -d /tmp/tesra-wl.XXXXXX)
  chmod 0700 "$COMPOSITOR_DIR"
  as_test_user_dir "$COMPOSITOR_DIR"
  export XDG_RUNTIME_DIR=$COMPOSITOR_DIR
  export WAYLAND_DISPLAY=
  unset DISPLAY SWAYSOCK
  local log=$COMPOSITOR_DIR/compositor.log
  case $kind in
    sway)
      cat >"$COMPOSITOR_DIR/sway.conf" <<CONF
output HEADLESS-1 resolution 1280x720 position 0 0
xwayland $xwayland
default_border none
focus_follows_mouse no
seat * hide_cursor 0
CONF
      if [ "$xwayland" = enable ]; then
        # Once up, sway's exec line tells which X display its XWayland has.
        cat >"$COMPOSITOR_DIR/report.sh" <<'REPORT'
#!/bin/sh
printf '%s\n' "$DISPLAY" >"$XDG_RUNTIME_DIR/display.tmp"
mv "$XDG_RUNTIME_DIR/display.tmp" "$XDG_RUNTIME_DIR/display"
REPORT
        chmod 0755 "$COMPOSITOR_DIR/report.sh"
        as_test_user_dir "$COMPOSITOR_DIR/report.sh"
        echo "exec $COMPOSITOR_DIR/report.sh" >>"$COMPOSITOR_DIR/sway.conf"
      fi
      export SWAYSOCK=$COMPOSITOR_DIR/sway.sock
      "$as_test_user" env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY= \
        SWAYSOCK="$SWAYSOCK" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 \
        sway --config "$COMPOSITOR_DIR/sway.conf" >"$log" 2>&1 &
      COMPOSITOR_PID=$!
      ;;
    weston)
      "$as_test_user" env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
        weston --backend=headless-backend.so --socket=wayland-tesra \
        --width=1024 --height=640 --idle-time=0 >"$log" 2>&1 &
      COMPOSITOR_PID=$!
      ;;
    *)
      echo "compositor_start: unknown compositor $kind" >&2
      return 1
      ;;
  esac
  # sway names its socket itself: take the one that appears.
  if ! wait_for 30 compositor_socket; then
    echo "compositor_start: $kind did not open its socket" >&2
    cat "$log" >&2
    return 1
  fi
  if [ "$kind" = sway ] && ! wait_for 30 as_user swaymsg -t get_outputs; then
    echo "compositor_start: sway does not answer" >&2
    cat "$log" >&2
    return 1
  fi
  if [ "$xwayland" = enable ]; then
    if ! wait_for 60 test -s "$COMPOSITOR_DIR/display"; then
      echo "compositor_start: sway started without XWayland" >&2
      cat "$log" >&2
      return 1
    fi
    read -r DISPLAY <"$COMPOSITOR_DIR/display"
    export DISPLAY
  fi
}

# The process id of the XWayland server of our display: wlroots starts it
# detached from sway (its parent is init), so it is found by its command
# line, "Xwayland :N ...", among the test user's processes.
compositor_xwayland_pid() {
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

compositor_socket() {
  local s
  for s in "$XDG_RUNTIME_DIR"/wayland-*; do
    [ -S "$s" ] || continue
    WAYLAND_DISPLAY=$(basename "$s")
    return 0
  done
  return 1
}

compositor_stop() {
  local xwayland p deadline
  xwayland=$(compositor_xwayland_pid)
  if [ -n "${COMPOSITOR_PID:-}" ] && kill -0 "$COMPOSITOR_PID" 2>/dev/null; then
    kill "$COMPOSITOR_PID" 2>/dev/null || true
    wait "$COMPOSITOR_PID" 2>/dev/null || true
  fi
  # XWayland ends with its compositor; one left behind is ended by its id.
  for p in $xwayland; do
    deadline=$((SECONDS + 10))
    while kill -0 "$p" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
    kill -9 "$p" 2>/dev/null || true
  done
  COMPOSITOR_PID=
  [ -n "${COMPOSITOR_DIR:-}" ] && rm -rf "$COMPOSITOR_DIR"
  COMPOSITOR_DIR=
}
