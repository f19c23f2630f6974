# Shared by the xscreensaver tests: a private Xvfb on a free display number,
# stopped by process id when the test ends (XVFB_SCREEN: its size).
#   start_xvfb [Xvfb options...]   sets XVFB_PID and DISPLAY
#   stop_xvfb
#   picture_mean WINDOW            mean brightness (0-1) of a window's pixels
#   wait_until SECONDS COMMAND...  polls COMMAND until it succeeds
#   wait_for_picture PID WINDOW MIN  polls until WINDOW is drawn or PID ends
#
# Tests wait for what they look for with a deadline far beyond its usual
# time, never for a fixed time: on a busy machine anything may take seconds.

start_xvfb() {
  # The server picks a free display number itself and writes it to fd 3,
  # so that tests running side by side cannot take the same one.
  local numfile
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-640x480x24}" -nolisten tcp "$@" \
    3>"$numfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  wait_until 60 xvfb_started "$numfile" || true
  if [ ! -s "$numfile" ]; then
    rm -f "$numfile"
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(cat "$numfile")"
  rm -f "$numfile"
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}

picture_mean() {
  import -window "$1" png:- 2>/dev/null | convert png:- -colorspace Gray -format '%[fx:mean]' info:
}

# The display number is written, or the server has ended.
xvfb_started() {
  [ -s "$1" ] || ! kill -0 "$XVFB_PID" 2>/dev/null
}

# wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second until
# it succeeds (status 0) or SECONDS have passed (status 1).
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# wait_for_picture PID WINDOW MIN: waits (at most 60 s) until the mean
# brightness of WINDOW exceeds MIN while PID runs. Status 0 when it does, 1
# when PID ended first, 2 when the time ran out; the last mean measured is
# left in PICTURE_MEAN.
wait_for_picture() {
  local pid=$1 window=$2 min=$3 deadline=$((SECONDS + 60))
  PICTURE_MEAN=0
  while kill -0 "$pid" 2>/dev/null; do
    PICTURE_MEAN=$(picture_mean "$window" || echo 0)
    awk -v m="$PICTURE_MEAN" -v min="$min" 'BEGIN { exit !(m > min) }' && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 2
    sleep 0.2
  done
  return 1
}

# waits_for_events PID: the process has ended or sits in poll(), as tesra
# does between frames once it has started; seen from /proc, without a
# connection of our own to its X server.
waits_for_events() {
  local state
  state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) || return 0
  [ "$state" = Z ] || grep -q poll "/proc/$1/wchan" 2>/dev/null
}
