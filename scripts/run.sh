#!/usr/bin/env bash
# Sets up the machine, builds Tesra and runs the saver: full screen on the
# X display when there is one (any key ends it), otherwise a few seconds of
# frames rendered to PNG files in a folder, whose name it prints.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)"

tesra=build/native/host/tesra
render=build/native/tools/tesra-render/tesra-render

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  exec "$tesra" /s
fi

out=build/native/frames
rm -rf "$out"
mkdir -p "$out"
# Three seconds of the saver at 50 frames a second.
"$render" --size 640x360 --count 150 --out "$out/frame" "$@" >/dev/null
echo "run: no X display; $(ls "$out" | wc -l) frames of the saver are in $(pwd)/$out"
