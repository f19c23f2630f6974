#!/usr/bin/env bash
# What the Linux saver costs on Wayland while it runs: tesra /s on sway
# headless (pixman renderer, one output), the saver's CPU seconds (user +
# system, /usr/bin/time -v), sway's CPU seconds meanwhile (/proc), their
# total, each as the median and range over the repetitions, and the
# saver's largest resident size. Compare with bench/x11/saver_cost.sh at
# the same size. The xwayland-* cases run the same saver on the X11 back
# end through the compositor's XWayland; their server figure is sway's and
# XWayland's together. Prints figures; passes no judgement.
#
#   bench/wayland/saver_cost.sh [BUILD_DIR] [SECONDS] [REPETITIONS]
#   SIZES="1920x1080" (the default) picks the output sizes.
# Runs sway as the test user when run as root (tests/wayland/compositor.sh).
set -euo pipefail

build=$(cd "${1:-build/native}" && pwd)
seconds=${2:-5}
reps=${3:-3}
sizes=${SIZES:-1920x1080}
tesra=$build/host/tesra
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tests/wayland/compositor.sh
source "$here/../../tests/wayland/compositor.sh"

for tool in sway /usr/bin/time "$tesra"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "saver_cost: $tool is missing (build the native preset; Debian: sway, time)" >&2
    exit 1
  fi
done
trap compositor_stop EXIT
trap 'exit 1' INT TERM
tick=$(getconf CLK_TCK)

server_ticks() {
  local p total=0
  for p in $COMPOSITOR_PID $(compositor_xwayland_pid); do
    total=$((total + $(awk '{print $14 + $15}' "/proc/$p/stat")))
  done
  echo "$total"
}

options() {
  mkdir -p "$COMPOSITOR_DIR/config/tesra"
  cat >"$COMPOSITOR_DIR/config/tesra/registry.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]
"Opaque"=dword:0000000$1
"Cube"=dword:0000000$2
"Rotate3D"=dword:00000001
REG
  as_test_user_dir "$COMPOSITOR_DIR/config"
}

run() {
  local key=$1 before after
  shift
  before=$(server_ticks)
  /usr/bin/time -v -o "$COMPOSITOR_DIR/time" timeout -s TERM "$seconds" \
    "$here/../../tests/support/as_test_user.sh" env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    WAYLAND_DISPLAY="$WAYLAND_DISPLAY" ${DISPLAY:+DISPLAY="$DISPLAY"} \
    XDG_CONFIG_HOME="$COMPOSITOR_DIR/config" "$@" \
    >/dev/null 2>&1 || true
  after=$(server_ticks)
  awk -v server=$((after - before)) -v tick="$tick" '
    /User time/ {user = $NF} /System time/ {sys = $NF} /Maximum resident/ {rss = $NF}
    END {printf "%.2f %.2f %.1f\n", user + sys, server / tick, rss / 1024}' \
    "$COMPOSITOR_DIR/time" >>"$COMPOSITOR_DIR/$key"
}

stat() {
  awk -v col="$2" '{v = (col == 4) ? $1 + $2 : $col; print v}' "$1" | sort -g |
    awk '{a[NR] = $1} END {m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
      printf "%5.2f [%4.2f-%4.2f]", m, a[1], a[NR]}'
}

printf '%-11s %-26s %-19s %-19s %-19s %7s\n' size "case ($seconds s, x$reps)" "saver cpu s" \
  "sway cpu s" "total cpu s" "max MB"
for size in $sizes; do
  compositor_start sway xwayland
  as_user swaymsg output HEADLESS-1 resolution "$size" >/dev/null
  cases=(opaque-cube wire-cube opaque-simplex wire-simplex xwayland-wire-cube
    xwayland-opaque-cube idle)
  for _ in $(seq "$reps"); do
    for c in "${cases[@]}"; do
      case $c in
        opaque-cube) options 1 1 && run "$c" "$tesra" /s ;;
        wire-cube) options 0 1 && run "$c" "$tesra" /s ;;
        opaque-simplex) options 1 0 && run "$c" "$tesra" /s ;;
        wire-simplex) options 0 0 && run "$c" "$tesra" /s ;;
        xwayland-wire-cube) options 0 1 && run "$c" env TESRA_BACKEND=x11 "$tesra" /s ;;
        xwayland-opaque-cube) options 1 1 && run "$c" env TESRA_BACKEND=x11 "$tesra" /s ;;
        idle) run "$c" sleep "$seconds" ;;
      esac
    done
  done
  for c in "${cases[@]}"; do
    printf '%-11s %-26s %s %s %s %7s\n' "$size" "$c" "$(stat "$COMPOSITOR_DIR/$c" 1)" \
      "$(stat "$COMPOSITOR_DIR/$c" 2)" "$(stat "$COMPOSITOR_DIR/$c" 4)" \
      "$(sort -g -k3 "$COMPOSITOR_DIR/$c" | tail -n1 | awk '{print $3}')"
  done
  compositor_stop
done
