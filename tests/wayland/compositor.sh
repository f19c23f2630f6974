#!/usr/bin/env bash
# Starts and stops a headless compositor for the Wayland tests, as the
# ordinary test user (sway refuses root), in a private XDG_RUNTIME_DIR.
# Source it; then:
#   compositor_start sway|weston   sets COMPOSITOR_PID, XDG_RUNTIME_DIR,
#                                  WAYLAND_DISPLAY (and SWAYSOCK for sway)
#   compositor_stop                ends it and removes the folder
#   as_user CMD...                 runs CMD as the test user in its session
#   wait_for DEADLINE_S CMD...     runs CMD until it succeeds or time is up
# Nothing waits a fixed time: each step polls with a generous deadline.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
as_test_user="$here/../support/as_test_user.sh"
# shellcheck source=../support/as_test_user.sh
source "$as_test_user"

as_user() {
  "$as_test_user" env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
    ${SWAYSOCK:+SWAYSOCK="$SWAYSOCK"} "$@"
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
  local kind=$1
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
xwayland disable
default_border none
focus_follows_mouse no
seat * hide_cursor 0
CONF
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
  if [ -n "${COMPOSITOR_PID:-}" ] && kill -0 "$COMPOSITOR_PID" 2>/dev/null; then
    kill "$COMPOSITOR_PID" 2>/dev/null || true
    wait "$COMPOSITOR_PID" 2>/dev/null || true
  fi
  COMPOSITOR_PID=
  [ -n "${COMPOSITOR_DIR:-}" ] && rm -rf "$COMPOSITOR_DIR"
  COMPOSITOR_DIR=
}
