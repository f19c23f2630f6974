#!/usr/bin/env bash
# The README's pictures in docs/: a gallery of tesra-render frames (each of
# the six shapes as a wire frame and with opaque faces, at a pose where its
# cells show in their four-dimensional perspective), an animated GIF of the
# turning tesseract, and the settings dialog of "tesra /c" in a private
# Xvfb. Needs the native build and ImageMagick; run again after a change of
# the picture.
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

still() {  # shape, mode, seed, frame: docs/gallery/SHAPE-MODE.png
  local shape=$1 mode=$2 seed=$3 frame=$4
  "$render" --size 400x300 --seed "$seed" --shape "$shape" --mode "$mode" --frames "$frame" \
    --out "$tmp/$shape-$mode" >/dev/null
  convert "$tmp/$shape-$mode-$(printf %05d "$frame").png" -strip PNG8:"docs/gallery/$shape-$mode.png"
}
# Seeds and frames chosen by looking at many: the simplex's fifth vertex
# inside the tetrahedron of the other four, the tesseract's cube inside a
# cube, and opaque poses that show three cells or more, each bent by the
# perspective from four-space.
mkdir -p docs/gallery
still simplex wire 5 180
still simplex opaque 7 40
still tesseract wire 7 150
still tesseract opaque 21 220
still 16-cell wire 7 90
still 16-cell opaque 22 260
still 24-cell wire 7 60
still 24-cell opaque 7 380
still 120-cell wire 7 120
still 120-cell opaque 7 150
still 600-cell wire 7 60
still 600-cell opaque 7 350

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

ls -l docs/*.png docs/*.gif docs/gallery/*.png
