#!/usr/bin/env bash
# What the Linux saver costs while it runs, beside a peer that a user could
# pick instead (xscreensaver's "polytopes", an OpenGL hack rendered in
# software under Xvfb). Prints figures; passes no judgement.
#
#   bench/x11/saver_cost.sh [BUILD_DIR] [SECONDS]
#
# For each case, in a private 1280x720 Xvfb: CPU seconds (user + system)
# and maximum resident size of the program, from /usr/bin/time -v, and the
# CPU seconds the X server spent meanwhile, from /proc of the Xvfb process.
# Cases: tesra /s opaque and wire frame (full screen), tesra --window-id
# into a 152x112 window, and the peer in the same three settings.
set -euo pipefail

build=${1:-build/native}
seconds=${2:-10}
tesra=$build/host/tesra
host_window=$build/bench/x11/tesra_host_window
peer=/usr/libexec/xscreensaver/polytopes

for tool in Xvfb /usr/bin/time "$tesra" "$host_window"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "saver_cost: $tool is missing (build the native preset; Debian: xvfb, time)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$work/display" \
  >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_CONFIG_HOME=$work/config
unset TESRA_BACKEND
tick=$(getconf CLK_TCK)

server_ticks() { awk '{print $14 + $15}' "/proc/$xvfb_pid/stat"; }

# Stores the saver's options (OK in the dialog writes the same file).
options() {
  mkdir -p "$XDG_CONFIG_HOME/tesra"
  cat >"$XDG_CONFIG_HOME/tesra/registry.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]
"Opaque"=dword:0000000$1
"Cube"=dword:00000001
"Rotate3D"=dword:00000001
REG
}

printf '%-34s %10s %10s %12s\n' "case ($seconds s)" "cpu s" "max MB" "server cpu s"
measure() {
  local label=$1
  shift
  local before after
  before=$(server_ticks)
  /usr/bin/time -v -o "$work/time" timeout -s TERM "$seconds" "$@" >/dev/null 2>&1 || true
  after=$(server_ticks)
  awk -v label="$label" -v server=$(((after - before))) -v tick="$tick" '
    /User time/ {user = $NF} /System time/ {sys = $NF} /Maximum resident/ {rss = $NF}
    END {printf "%-34s %10.2f %10.1f %12.2f\n", label, user + sys, rss / 1024, server / tick}' \
    "$work/time"
}

options 1
measure "tesra /s opaque" "$tesra" /s
options 0
measure "tesra /s wire frame" "$tesra" /s
options 1

coproc HOST { "$host_window" 152 112; }
read -r host_id <&"${HOST[0]}"
measure "tesra --window-id 152x112" "$tesra" --window-id "$host_id"

if [ -x "$peer" ]; then
  measure "polytopes 8-cell, root" "$peer" --root --polytope 8-cell
  measure "polytopes 8-cell wire, root" "$peer" --root --polytope 8-cell --wireframe
  measure "polytopes 8-cell, 152x112" "$peer" --window-id "$host_id" --polytope 8-cell
else
  echo "(peer not installed: Debian package xscreensaver-gl-extra)"
fi
exec {HOST[1]}>&-
wait "$HOST_PID" 2>/dev/null || true
