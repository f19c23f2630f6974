# Shared by the xscreensaver tests: a private Xvfb on a free display number,
# stopped by process id when the test ends.
#   start_xvfb [Xvfb options...]   sets XVFB_PID and DISPLAY
#   stop_xvfb
#   picture_mean WINDOW            mean brightness (0-1) of a window's pixels

free_display() {
  local n
  for n in $(seq 140 240); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      echo "$n"
      return 0
    fi
  done
  return 1
}

start_xvfb() {
  local n tries
  n=$(free_display)
  Xvfb ":$n" -screen 0 "${XVFB_SCREEN:-640x480x24}" -nolisten tcp "$@" >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  for tries in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "Xvfb :$n did not start" >&2
  return 1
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
