# Shared by the xscreensaver tests: a private Xvfb on a free display number,
# stopped by process id when the test ends (XVFB_SCREEN: its size).
#   start_xvfb [Xvfb options...]   sets XVFB_PID and DISPLAY
#   stop_xvfb
#   picture_mean WINDOW            mean brightness (0-1) of a window's pixels

start_xvfb() {
  # The server picks a free display number itself and writes it to fd 3,
  # so that tests running side by side cannot take the same one.
  local numfile tries
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-640x480x24}" -nolisten tcp "$@" \
    3>"$numfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for tries in $(seq 100); do
    [ -s "$numfile" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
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
