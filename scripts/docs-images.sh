#!/usr/bin/env bash
# The README's pictures in docs/: frames of tesra-render (the opaque and the
# wire tesseract, the simplex), an animated GIF of the turning tesseract,
# and the settings dialog of "tesra /c" in a private Xvfb. Needs the native
# build and ImageMagick; run again after a change of the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
render=build/native/tools/tesra-render/tesra-render
tesra=build/native/host/tesra
. tests/xscreensaver/xsession.sh
tmp=$(mktemp -d)
TESRA_PID=
cleanup() {
  if [ -n "$TESRA_PID" ]; then kill "$TESRA_PID" 2>/dev/null || true; wait "$TESRA_PID" 2>/dev/null || true; fi
  stop_xvfb
  rm -rf "$tmp"
}
trap cleanup EXIT

still() {  # name, frame, options...
  local name=$1 frame=$2
  shift 2
  "$render" --size 400x300 --seed 7 --frames "$frame" --out "$tmp/$name" "$@" >/dev/null
  convert "$tmp/$name-$(printf %05d "$frame").png" -strip PNG8:"docs/$name.png"
}
still tesseract-opaque 150 --shape cube --mode opaque
still tesseract-wire 150 --shape cube --mode wire
still simplex-opaque 500 --shape simplex --mode opaque

# About four seconds at 25 frames a second, every second frame of the saver.
frames=$(seq -s, 2 2 200)
"$render" --size 320x240 --seed 7 --step 1 --shape tesseract --mode opaque --frames "$frames" \
  --out "$tmp/turn" >/dev/null
convert -delay 4 -loop 0 "$tmp"/turn-*.png -fuzz 2% -layers Optimize docs/tesseract-turning.gif

start_xvfb
XDG_CONFIG_HOME=$tmp "$tesra" /c &
TESRA_PID=$!
dialog=
for i in $(seq 50); do
  dialog=$(xdotool search --name '^Tesra' 2>/dev/null | head -1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { echo "docs-images: the dialog did not appear" >&2; exit 1; }
sleep 0.5
import -window "$dialog" -strip PNG8:docs/settings-dialog.png

ls -l docs/*.png docs/*.gif
