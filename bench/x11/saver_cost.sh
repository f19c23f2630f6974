#!/usr/bin/env bash
# What the Linux saver costs while it runs, beside peers that a user could
# pick instead: xscreensaver's "polytopes" (an OpenGL hack rendered in
# software under Xvfb) when installed, and a plain X11 line-drawing hack
# (hypercube) when its path is given. Prints figures; passes no judgement.
#
#   bench/x11/saver_cost.sh [BUILD_DIR] [SECONDS] [REPETITIONS] [HYPERCUBE]
#   HYPERCUBE: the peer's program (also taken from $HYPERCUBE); without
#   it, or when it is not there, the comparison is left out.
#   SIZES="1280x720 1920x1080 3840x2160" (the default) picks the screens.
#   CASES="wire-cube wire-cube-1px opaque-cube" (the default) picks the
#   saver's cases, of wire-cube, wire-cube-1px (every pen 1 px wide: the
#   screen's resources say Xft.dpi 48), opaque-cube, wire-simplex and
#   opaque-simplex.
#   WARM=2: seconds each run goes before it is measured, so that the
#   figures are of the steady state, not of the start.
#   BEFORE=OTHER_BUILD_DIR also runs that build's saver in every case,
#   interleaved with this one, as "before:" cases (a build of an earlier
#   commit, to measure a change); ALSO=LABEL:DIR another one as "LABEL:"
#   cases (DIR/host/tesra may be a script that sets the environment, as
#   TESRA_DRAW=raster, and execs the saver).
#   SCR=build/mingw/host/tesra.scr also runs the Windows build under Wine
#   at the first size, in a private prefix, beside the Linux build; its
#   server figure is Xvfb's plus wineserver's. SCR_BEFORE=another .scr
#   runs beside it as "before:".
#
# For each screen size, in a private Xvfb, the cases run interleaved
# (every case once, then every case again), so that a slow spell of the
# shared machine falls on all of them. Per case, over SECONDS after WARM:
# the saver's CPU seconds (user + system, /proc of the process), the X
# server's CPU seconds meanwhile (/proc of the Xvfb process), their total,
# each as the median and the range over the repetitions, the saver's
# wake-ups (context switches) per 20 ms frame, and the largest maximum
# resident size.
set -euo pipefail

build=${1:-build/native}
seconds=${2:-6}
reps=${3:-3}
hypercube=${4:-${HYPERCUBE:-}}
warm=${WARM:-2}
sizes=${SIZES:-1280x720 1920x1080 3840x2160}
saver_cases=${CASES:-wire-cube wire-cube-1px opaque-cube}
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
# A process's CPU time in ns, to the nanosecond where the clock ticks are
# too coarse for a few seconds of a light process, and its context
# switches (0 once it is gone). Threads are summed.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f\n", n}'; }
switches() {
  awk '/ctxt_switches/ {n += $2} END {printf "%.0f\n", n}' "/proc/$1/status" 2>/dev/null || echo 0
}

# The pens of the cases that say so are 1 px wide: the screen's density
# is half the usual, whose pens are 2 px wide.
density() {
  if [ "$1" = 48 ]; then
    printf 'Xft.dpi:\t48\n' | xrdb -nocpp -merge
  else
    xprop -root -remove RESOURCE_MANAGER 2>/dev/null || true
  fi
}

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

# One run of a case, measured in its steady state; appends "saver server
# rss wakeups-per-frame" to its results file.
run() {
  local key=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$! s0 x0 c0 s1 x1 c1 rss
  sleep "$warm"
  s0=$(cpu_ns "$pid") x0=$(cpu_ns "$xvfb_pid") c0=$(switches "$pid")
  sleep "$seconds"
  s1=$(cpu_ns "$pid") x1=$(cpu_ns "$xvfb_pid") c1=$(switches "$pid")
  rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v s=$((s1 - s0)) -v x=$((x1 - x0)) -v c=$((c1 - c0)) -v rss="$rss" \
    -v frames=$((seconds * 50)) \
    'BEGIN {printf "%.4f %.4f %.1f %.2f\n", s / 1e9, x / 1e9, rss / 1024, c / frames}' \
    >>"$work/$key"
}

# One run of a case from its start to its end, for programs that start
# others (wine); appends "saver server rss" to its results file.
run_whole() {
  local key=$1
  shift
  local before after
  before=$(server_ticks)
  /usr/bin/time -v -o "$work/time" timeout -s TERM "$seconds" "$@" >/dev/null 2>&1 || true
  after=$(server_ticks)
  awk -v server=$((after - before)) -v tick="$tick" '
    /User time/ {user = $NF} /System time/ {sys = $NF} /Maximum resident/ {rss = $NF}
    END {printf "%.2f %.2f %.1f 0\n", user + sys, server / tick, rss / 1024}' \
    "$work/time" >>"$work/$key"
}

# Median and range of column `col` of a results file (col 4: the total).
stat() {
  awk -v col="$2" '{v = (col == 4) ? $1 + $2 : $col; print v}' "$1" | sort -g |
    awk '{a[NR] = $1} END {m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
      printf "%6.3f [%5.3f-%5.3f]", m, a[1], a[NR]}'
}

# The line of a case: its figures and its ratio (of the total) to the
# peer's, when the peer ran.
report() {
  local size=$1 c=$2 rss wake ratio=""
  rss=$(awk '$3 > m {m = $3} END {print m}' "$work/$c")
  wake=$(awk '{print $4}' "$work/$c" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  if [ -s "$work/hypercube" ] && [ "$c" != hypercube ]; then
    ratio=$(paste "$work/$c" "$work/hypercube" | awk '{print ($1 + $2) / ($5 + $6)}' | sort -g |
      awk '{a[NR] = $1} END {printf "%.2fx", a[int((NR + 1) / 2)]}')
  fi
  printf '%-11s %-26s %-22s %-22s %-22s %6s %7s %s\n' "$size" "$c" "$(stat "$work/$c" 1)" \
    "$(stat "$work/$c" 2)" "$(stat "$work/$c" 4)" "$wake" "$rss" "$ratio"
}

printf '%-11s %-26s %-22s %-22s %-22s %6s %7s %s\n' size "case (${seconds} s after ${warm} s, x$reps)" \
  "saver cpu s" "server cpu s" "total cpu s" "wake/f" "max MB" "/peer"
# A saver case KEY CASE PROGRAM: its options, its density and its program.
saver_case() {
  local key=$1 c=$2 program=$3
  case $c in
    opaque-cube) options 1 1 && density 96 ;;
    wire-cube) options 0 1 && density 96 ;;
    wire-cube-1px) options 0 1 && density 48 ;;
    opaque-simplex) options 1 0 && density 96 ;;
    wire-simplex) options 0 0 && density 96 ;;
    *) echo "saver_cost: no case $c" >&2 && exit 2 ;;
  esac
  run "$key" "$program" /s
  [ "$c" = wire-cube-1px ] && density 96
  return 0
}
for size in $sizes; do
  start_server "$size"
  read -r -a cases <<<"$saver_cases"
  if [ -n "${BEFORE:-}" ]; then
    for c in $saver_cases; do cases+=("before:$c"); done
  fi
  if [ -n "${ALSO:-}" ]; then
    for c in $saver_cases; do cases+=("${ALSO%%:*}:$c"); done
  fi
  [ -n "$hypercube" ] && [ -x "$hypercube" ] && cases+=(hypercube)
  [ -x "$peer" ] && cases+=(polytopes polytopes-wire)
  for _ in $(seq "$reps"); do
    for c in "${cases[@]}"; do
      case $c in
        before:*) saver_case "$c" "${c#before:}" "$BEFORE/host/tesra" ;;
        *:*) saver_case "$c" "${c#*:}" "${ALSO#*:}/host/tesra" ;;
        hypercube) density 96 && run "$c" "$hypercube" --root --delay 20000 ;;
        polytopes) run "$c" "$peer" --root --polytope 8-cell ;;
        polytopes-wire) run "$c" "$peer" --root --polytope 8-cell --wireframe ;;
        *) saver_case "$c" "$c" "$tesra" ;;
      esac
    done
  done
  for c in "${cases[@]}"; do report "$size" "$c"; done
  for c in "${cases[@]}"; do rm -f "$work/$c"; done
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
    run_whole "$key" "$@"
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
    report "$size" "$c"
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
report 152x112 preview
exec {HOST[1]}>&-
