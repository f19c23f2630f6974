#!/usr/bin/env bash
# What the Linux saver costs while it runs, beside peers that a user could
# pick instead: xscreensaver's "polytopes" (an OpenGL hack rendered in
# software under Xvfb) when installed, and a plain X11 line-drawing hack
# (hypercube, at ../shared/peers/hypercube or $HYPERCUBE) when present.
# Prints figures; passes no judgement.
#
#   bench/x11/saver_cost.sh [BUILD_DIR] [SECONDS] [REPETITIONS]
#   SIZES="1280x720 1920x1080 3840x2160" (the default) picks the screens.
#   BEFORE=OTHER_BUILD_DIR also runs that build's saver in every case,
#   interleaved with this one, as "before:" cases (a build of an earlier
#   commit, to measure a change).
#   SCR=build/mingw/host/tesra.scr also runs the Windows build under Wine
#   at the first size, in a private prefix, beside the Linux build; its
#   server figure is Xvfb's plus wineserver's. SCR_BEFORE=another .scr
#   runs beside it as "before:".
#
# For each screen size, in a private Xvfb, the cases run interleaved
# (every case once, then every case again), so that a slow spell of the
# shared machine falls on all of them. Per case: the saver's CPU seconds
# (user + system, /usr/bin/time -v), the X server's CPU seconds meanwhile
# (/proc of the Xvfb process), their total, each as the median and the
# range over the repetitions, and the largest maximum resident size.
set -euo pipefail

build=${1:-build/native}
seconds=${2:-5}
reps=${3:-3}
sizes=${SIZES:-1280x720 1920x1080 3840x2160}
tesra=$build/host/tesra
host_window=$build/bench/x11/tesra_host_window
peer=/usr/libexec/xscreensaver/polytopes
here=$(cd "$(dirname "$0")" && pwd)
hypercube=${HYPERCUBE:-$here/../../../shared/peers/hypercube}

for tool in Xvfb /usr/bin/time "$tesra" "$host_window"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "saver_cost: $tool is missing (build the native preset; Debian: xvfb, time)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb_pid=
host_pid=
stop_server() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null || true
  host_pid=
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
cleanup() {
  stop_server
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$work/display" \
    >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
}

export XDG_CONFIG_HOME=$work/config
unset TESRA_BACKEND
tick=$(getconf CLK_TCK)

server_ticks() { awk '{print $14 + $15}' "/proc/$xvfb_pid/stat"; }

# Stores the saver's options (OK in the dialog writes the same file):
# options OPAQUE CUBE.
options() {
  mkdir -p "$XDG_CONFIG_HOME/tesra"
  cat >"$XDG_CONFIG_HOME/tesra/registry.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]
"Opaque"=dword:0000000$1
"Cube"=dword:0000000$2
"Rotate3D"=dword:00000001
REG
}

# One run of a case; appends "saver server rss" to its results file.
run() {
  local key=$1
  shift
  local before after
  before=$(server_ticks)
  /usr/bin/time -v -o "$work/time" timeout -s TERM "$seconds" "$@" >/dev/null 2>&1 || true
  after=$(server_ticks)
  awk -v server=$((after - before)) -v tick="$tick" '
    /User time/ {user = $NF} /System time/ {sys = $NF} /Maximum resident/ {rss = $NF}
    END {printf "%.2f %.2f %.1f\n", user + sys, server / tick, rss / 1024}' \
    "$work/time" >>"$work/$key"
}

# Median and range of column `col` of a results file (col 4: the total).
stat() {
  awk -v col="$2" '{v = (col == 4) ? $1 + $2 : $col; print v}' "$1" | sort -g |
    awk '{a[NR] = $1} END {m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
      printf "%5.2f [%4.2f-%4.2f]", m, a[1], a[NR]}'
}

printf '%-11s %-30s %-19s %-19s %-19s %7s\n' size "case ($seconds s, x$reps)" "saver cpu s" \
  "server cpu s" "total cpu s" "max MB"
for size in $sizes; do
  start_server "$size"
  cases=(opaque-cube wire-cube opaque-simplex wire-simplex)
  [ -n "${BEFORE:-}" ] && cases+=(before:opaque-cube before:wire-cube before:opaque-simplex
    before:wire-simplex)
  [ -x "$hypercube" ] && cases+=(hypercube)
  [ -x "$peer" ] && cases+=(polytopes polytopes-wire)
  for _ in $(seq "$reps"); do
    for c in "${cases[@]}"; do
      case $c in
        opaque-cube) options 1 1 && run "$c" "$tesra" /s ;;
        wire-cube) options 0 1 && run "$c" "$tesra" /s ;;
        opaque-simplex) options 1 0 && run "$c" "$tesra" /s ;;
        wire-simplex) options 0 0 && run "$c" "$tesra" /s ;;
        before:opaque-cube) options 1 1 && run "$c" "$BEFORE/host/tesra" /s ;;
        before:wire-cube) options 0 1 && run "$c" "$BEFORE/host/tesra" /s ;;
        before:opaque-simplex) options 1 0 && run "$c" "$BEFORE/host/tesra" /s ;;
        before:wire-simplex) options 0 0 && run "$c" "$BEFORE/host/tesra" /s ;;
        hypercube) run "$c" "$hypercube" --root --delay 20000 ;;
        polytopes) run "$c" "$peer" --root --polytope 8-cell ;;
        polytopes-wire) run "$c" "$peer" --root --polytope 8-cell --wireframe ;;
      esac
    done
  done
  for c in "${cases[@]}"; do
    rss=$(awk '$3 > m {m = $3} END {print m}' "$work/$c")
    printf '%-11s %-30s %-19s %-19s %-19s %7s\n' "$size" "$c" "$(stat "$work/$c" 1)" \
      "$(stat "$work/$c" 2)" "$(stat "$work/$c" 4)" "$rss"
    rm -f "$work/$c"
  done
  stop_server
done

# The Windows build under Wine, in a prefix of its own made for this run.
if [ -n "${SCR:-}" ] && command -v wine >/dev/null; then
  size=${sizes%% *}
  start_server "$size"
  export WINEPREFIX=$work/wine WINEDEBUG=-all
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  wineserver -f -p >/dev/null 2>&1 &
  wineserver_pid=$!
  sleep 1
  key='HKCU\Software\Zorvane\Tesra'
  wine_options() {
    wine reg add "$key" /v Opaque /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wine reg add "$key" /v Cube /t REG_DWORD /d "$2" /f >/dev/null 2>&1
    wine reg add "$key" /v Rotate3D /t REG_DWORD /d 1 /f >/dev/null 2>&1
  }
  wine_ticks() { awk '{print $14 + $15}' "/proc/$wineserver_pid/stat"; }
  # As run, with wineserver's CPU added to the server's.
  wine_run() {
    local key=$1 before
    shift
    before=$(wine_ticks)
    run "$key" "$@"
    awk -v extra=$(($(wine_ticks) - before)) -v tick="$tick" \
      'NR > 1 {print prev} {prev = $0} END {split(prev, f, " ")
        printf "%.2f %.2f %.1f\n", f[1], f[2] + extra / tick, f[3]}' "$work/$key" >"$work/$key.new"
    mv "$work/$key.new" "$work/$key"
  }
  wcases=(wine-opaque-cube wine-wire-cube)
  [ -n "${SCR_BEFORE:-}" ] && wcases+=(before:wine-opaque-cube before:wine-wire-cube)
  for _ in $(seq "$reps"); do
    for c in "${wcases[@]}"; do
      case $c in
        wine-opaque-cube) wine_options 1 1 && wine_run "$c" wine "$SCR" /s ;;
        wine-wire-cube) wine_options 0 1 && wine_run "$c" wine "$SCR" /s ;;
        before:wine-opaque-cube) wine_options 1 1 && wine_run "$c" wine "$SCR_BEFORE" /s ;;
        before:wine-wire-cube) wine_options 0 1 && wine_run "$c" wine "$SCR_BEFORE" /s ;;
      esac
    done
  done
  for c in "${wcases[@]}"; do
    printf '%-11s %-30s %-19s %-19s %-19s %7s\n' "$size" "$c" "$(stat "$work/$c" 1)" \
      "$(stat "$work/$c" 2)" "$(stat "$work/$c" 4)" "$(awk '$3 > m {m = $3} END {print m}' "$work/$c")"
    rm -f "$work/$c"
  done
  wineserver -k 2>/dev/null || true
  wait "$wineserver_pid" 2>/dev/null || true
  unset WINEPREFIX
  stop_server
fi

# The preview: a 152x112 child window, as the display settings show it.
start_server 1280x720
coproc HOST { "$host_window" 152 112; }
host_pid=$HOST_PID
read -r host_id <&"${HOST[0]}"
options 1 1
for _ in $(seq "$reps"); do run preview "$tesra" --window-id "$host_id"; done
printf '%-11s %-30s %-19s %-19s %-19s %7s\n' 152x112 "opaque-cube --window-id" \
  "$(stat "$work/preview" 1)" "$(stat "$work/preview" 2)" "$(stat "$work/preview" 4)" \
  "$(awk '$3 > m {m = $3} END {print m}' "$work/preview")"
exec {HOST[1]}>&-
