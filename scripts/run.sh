#!/usr/bin/env bash
# Sets up the machine, builds Tesra and runs the saver: full screen on the
# Wayland compositor or the X display when there is one (any key ends it),
# otherwise a few seconds of frames rendered to PNG files in a folder, whose
# name it prints.
#
# Each step prints one line; its output goes to build/run.log, which is
# named when a step fails. JOBS sets the number of build jobs (default: the
# number of cores), as for scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
case $jobs in
  '' | *[!0-9]* | 0) echo "run: JOBS must be a number of jobs, not \"$jobs\"" >&2; exit 2 ;;
esac
mkdir -p build
log=$(pwd)/build/run.log
: >"$log"

step() {  # what, command...
  local what=$1
  shift
  echo "run: $what"
  echo "=== $what: $*" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    echo "run: $what failed; the full log is in $log" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
}

step "set up the machine" ./scripts/setup.sh
step "configure" cmake --preset native
step "build with $jobs jobs" cmake --build --preset native -j "$jobs"

tesra=build/native/host/tesra
render=build/native/tools/tesra-render/tesra-render

wayland=${WAYLAND_DISPLAY:-}
[ -n "$wayland" ] || { [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -S "$XDG_RUNTIME_DIR/wayland-0" ] && wayland=wayland-0; }
if [ -n "$wayland" ] ||
  { [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; }; then
  echo "run: $tesra /s (any key ends it)"
  exec "$tesra" /s
fi

out=build/native/frames
rm -rf "$out"
mkdir -p "$out"
# Three seconds of the saver at 50 frames a second.
step "render 150 frames without a display" "$render" --size 640x360 --count 150 --out "$out/" "$@"
echo "run: no display; $(ls "$out" | wc -l) frames of the saver are in $(pwd)/$out"
