# shellcheck shell=bash
# Helpers of the end-to-end tests under Wine; each test script sources this
# file. scripts/test-wine.sh provides what they run in: a private X server
# (DISPLAY), a private Wine prefix (WINEPREFIX) and a folder for the run
# (TESRA_WINE_RUN). ctest provides the programs under test (TESRA_SCR,
# TESRA_PREVIEW_HOST, TESRA_WINDOW_PROBE, TESRA_MONITOR_PROBE,
# TESRA_PLANTED_DLL).
#
# Sections: environment and clean-up; processes; registry; screen and
# pictures; fresh prefixes and the installer.

# The constants below are used by the scripts that source this file.
# shellcheck disable=SC2034

set -euo pipefail

for var in DISPLAY WINEPREFIX TESRA_WINE_RUN TESRA_WINE_SETTINGS TESRA_SCR TESRA_PREVIEW_HOST TESRA_WINDOW_PROBE \
  TESRA_MONITOR_PROBE TESRA_PLANTED_DLL; do
  if [ -z "${!var:-}" ]; then
    echo "$var is not set: run these tests through scripts/test-wine.sh" >&2
    exit 1
  fi
done

TEST_NAME=$(basename "$0" .sh)
WORK="$TESRA_WINE_RUN/$TEST_NAME"
rm -rf "$WORK"
mkdir -p "$WORK"

# ---------------------------------------------------------------- clean-up

# Every process a test starts is listed here and ended by its id when the
# test ends, whether it passed or not; then the commands in AT_EXIT run,
# which undo what a test changed outside its folder.
STARTED=()
AT_EXIT=()
LAST_SAVER=

stop_started() {
  local pid command
  for pid in "${STARTED[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
    fi
  done
  for pid in "${STARTED[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  for command in "${AT_EXIT[@]}"; do
    eval "$command" || true
  done
}
trap stop_started EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

note() {
  echo "--- $*"
}

now_ms() {
  echo $(($(date +%s%N) / 1000000))
}

# ---------------------------------------------------------------- processes

# start VAR LOG COMMAND...: runs COMMAND in the background with its output
# in LOG and stores its process id in VAR. The id stays a child of this
# shell, so that its exit code can be collected.
start() {
  local var=$1 log=$2
  shift 2
  "$@" >"$log" 2>&1 &
  STARTED+=($!)
  printf -v "$var" '%s' "$!"
}

# start_saver VAR ARGS...: tesra.scr with ARGS, output in $WORK/saver.log.
start_saver() {
  local var=$1
  shift
  start "$var" "$WORK/saver.log" wine "$TESRA_SCR" "$@"
  LAST_SAVER=${!var}
}

alive() {
  kill -0 "$1" 2>/dev/null
}

# Tests wait for what they look for, with deadlines far beyond its usual
# time: the test command must pass while every core of the machine is busy,
# when anything in Wine may take seconds.
DEADLINE_MS=60000

# ends_within PID MS: waits at most MS milliseconds for PID to end and puts
# its exit code in EXIT_CODE and the time it took in WAITED_MS; fails
# (returns 1) when it is still running.
ends_within() {
  local pid=$1 began
  began=$(now_ms)
  local deadline=$((began + $2))
  while alive "$pid"; do
    if [ "$(now_ms)" -ge "$deadline" ]; then
      return 1
    fi
    sleep 0.02
  done
  if wait "$pid"; then EXIT_CODE=0; else EXIT_CODE=$?; fi
  WAITED_MS=$(($(now_ms) - began))
}

# expect_exit PID WHAT: PID ends, with exit code 0 (at most DEADLINE_MS).
expect_exit() {
  if ! ends_within "$1" "$DEADLINE_MS"; then
    fail "$2: still running after $DEADLINE_MS ms"
  fi
  [ "$EXIT_CODE" -eq 0 ] || fail "$2: exit code $EXIT_CODE, expected 0"
  note "$2: ended with exit code 0 after $WAITED_MS ms"
}

# expect_running PID MS WHAT: PID is still running after MS milliseconds.
# What must not end it has been sent before; where the test can see that it
# was taken, it waits for that first (wait_until), as the wait here can
# only show an end that comes within MS.
expect_running() {
  if ends_within "$1" "$2"; then
    fail "$3: ended with exit code $EXIT_CODE, expected it to keep running"
  fi
  note "$3: still running after $2 ms"
}

# wait_window TITLE: waits (at most DEADLINE_MS) until a visible X window
# with exactly this title exists and prints its X id. When there is none,
# says how the last program started by start_saver fared.
wait_window() {
  local id seconds=$((DEADLINE_MS / 1000))
  id=$(timeout "$seconds" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null |
    head -n 1) || true
  if [ -z "$id" ]; then
    if [ -n "$LAST_SAVER" ] && ends_within "$LAST_SAVER" 0; then
      fail "no visible window titled \"$1\" within $seconds s; tesra.scr ended with $EXIT_CODE"
    fi
    fail "no visible window titled \"$1\" within $seconds s"
  fi
  echo "$id"
}

# wait_until COMMAND...: runs COMMAND every 50 ms until it succeeds (status
# 0) or DEADLINE_MS have passed (status 1).
wait_until() {
  local deadline=$(($(now_ms) + DEADLINE_MS))
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# wait_shot NAME CHECK [ARGS...]: takes the screenshot NAME until the
# command CHECK NAME ARGS... succeeds (status 0) or DEADLINE_MS have passed
# (status 1, with the last screenshot kept for the caller's checks).
wait_shot() {
  local name=$1 deadline=$(($(now_ms) + DEADLINE_MS))
  shift
  local check=$1
  shift
  until shot "$name" && "$check" "$name" "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# differs_from NAME OTHER [MIN]: screenshot NAME differs from OTHER in more
# than MIN (0) pixels.
differs_from() {
  [ "$(differing_pixels "$1" "$2")" -gt "${3:-0}" ]
}

# wait_still NAME: takes the screenshot NAME until it has not changed for a
# second of screenshots (a turning picture changes every 20 ms; a stopped
# saver draws no new frames, so nothing it shows could say so sooner).
wait_still() {
  local deadline=$(($(now_ms) + DEADLINE_MS)) since
  shot "$1"
  since=$(now_ms)
  while [ $(($(now_ms) - since)) -lt 1000 ]; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    cp "$WORK/$1.png" "$WORK/$1-before.png"
    shot "$1"
    differs_from "$1" "$1-before" && since=$(now_ms)
  done
  rm -f "$WORK/$1-before.png"
}

# windows_path PATH: the name under which Wine's programs see a Unix path.
windows_path() {
  local path=$1
  echo "Z:${path//\//\\}"
}

# wait_line FILE PATTERN: waits (at most DEADLINE_MS) until a line of FILE
# matches the extended regular expression PATTERN and prints the first such
# line.
wait_line() {
  local deadline=$(($(now_ms) + DEADLINE_MS)) line
  while [ "$(now_ms)" -lt "$deadline" ]; do
    line=$(tr -d '\r' <"$1" | grep -E -m1 "$2" || true)
    if [ -n "$line" ]; then
      echo "$line"
      return 0
    fi
    sleep 0.05
  done
  fail "no line matching /$2/ in $(basename "$1") within $((DEADLINE_MS / 1000)) s: $(tr -d '\r' <"$1")"
}

# probe ARGS...: runs window-probe inside Wine and prints its one line.
probe() {
  wine "$TESRA_WINDOW_PROBE" "$@" 2>/dev/null | tr -d '\r'
}

# ---------------------------------------------------------------- registry

TESRA_KEY='HKCU\Software\Zorvane\Tesra'
SAVERS_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Screen Savers'

# Wine's settings for tesra.scr alone, such as the Windows version it reports.
APP_KEY='HKCU\Software\Wine\AppDefaults\tesra.scr'

# reg_reset: neither the saver's key nor the system's screen-saver values,
# and Wine's defaults for tesra.scr.
reg_reset() {
  local key
  for key in "$TESRA_KEY" "$SAVERS_KEY" "$APP_KEY"; do
    wine reg delete "$key" /f >/dev/null 2>&1 || true
  done
}

# reg_dword KEY NAME VALUE. `wine reg` now and then fails while the last
# program's wineserver session winds down; it is tried again then.
reg_dword() {
  local try
  for try in 1 2 3; do
    wine reg add "$1" /v "$2" /t REG_DWORD /d "$3" /f >/dev/null 2>&1 && return 0
    sleep 1
  done
  fail "cannot set $1 $2"
}

# reg_values KEY: "Name TYPE value" lines, or nothing when the key is absent.
reg_values() {
  wine reg query "$1" 2>/dev/null | tr -d '\r' | awk 'NF == 3 { print $1, $2, $3 }'
}

# ---------------------------------------------------------------- pictures

# shot NAME: a screenshot of the whole screen as $WORK/NAME.png.
shot() {
  import -window root "$WORK/$1.png"
}

# differing_pixels A B: the number of pixels in which two screenshots differ.
differing_pixels() {
  compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 || true
}

# The pens of the wire frame.
PEN_WHITE='255 255 255'
PEN_BLUE='0 0 180'
PEN_RED='255 0 0'
PEN_YELLOW='200 200 160'

# histogram NAME: "count r g b" for every colour of a screenshot.
histogram() {
  convert "$WORK/$1.png" -format %c histogram:info:- |
    sed -nE 's/^ *([0-9]+): *\( *([0-9]+), *([0-9]+), *([0-9]+).*/\1 \2 \3 \4/p'
}

# pixels NAME "r g b": how many pixels have that colour.
pixels() {
  histogram "$1" | awk -v c="$2" '$2 " " $3 " " $4 == c { n += $1 } END { print n + 0 }'
}

# The cells' colours before shading: a face shows trunc(i * colour) for an
# intensity i. The tesseract's table has brown, cyan and grey, which the
# simplex's lacks.
CUBE_TABLE='0.8,0.6,0.4 1,0,0 0,1,0 1,1,0 0,0,1 1,0,1 0,1,1 0.9,0.9,0.9'
SIMPLEX_TABLE='1,0,0 0,1,0 1,1,0 0,0,1 1,0,1'

# faces NAME TABLE: sorts the non-black pixels by whether they are a shade
# of a colour of TABLE. Prints "black=N shade=N other=N shades=N", shades
# being the number of distinct shaded colours covering at least 200 pixels
# each (one per visible face, faces of one cell shaded apart).
faces() {
  histogram "$1" | awk -v table="$2" '
    function is_shade(r, g, b,    k, t, lo, hi, c, x, ok) {
      split(r " " g " " b, c, " ")
      for (k = 1; k <= ntable; ++k) {
        split(colours[k], t, ",")
        lo = 0; hi = 1e9; ok = 1
        for (x = 1; x <= 3; ++x) {
          if (t[x] == 0) { if (c[x] != 0) ok = 0; continue }
          if (c[x] / t[x] > lo) lo = c[x] / t[x]
          if ((c[x] + 1) / t[x] < hi) hi = (c[x] + 1) / t[x]
        }
        if (ok && lo < hi + 1e-9) return 1
      }
      return 0
    }
    BEGIN { ntable = split(table, colours, " ") }
    $2 == 0 && $3 == 0 && $4 == 0 { black += $1; next }
    is_shade($2, $3, $4) { shade += $1; if ($1 >= 200) ++shades; next }
    { other += $1 }
    END { printf "black=%d shade=%d other=%d shades=%d\n", black, shade, other, shades }'
}

# field TEXT NAME: the number after "NAME=" in TEXT.
field() {
  echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"
}

# ---------------------------------------------------------------- installer

# fresh_prefix NAME: from here on this test runs in a new Wine prefix of its
# own, $WORK/NAME, with the run's settings; it is shut down and deleted when
# the test ends (700 MiB each).
fresh_prefix() {
  export WINEPREFIX="$WORK/$1"
  AT_EXIT+=("WINEPREFIX='$WINEPREFIX' wineserver -k 2>/dev/null; WINEPREFIX='$WINEPREFIX' wineserver -w; rm -rf '$WINEPREFIX'")
  wineboot --init >"$WORK/$1-wineboot.log" 2>&1 || fail "wineboot in $1: $(cat "$WORK/$1-wineboot.log")"
  wine reg import "$TESRA_WINE_SETTINGS" >/dev/null 2>&1 || fail "cannot import the settings into $1"
}

UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
SYSTEM_SCR='C:\windows\system32\tesra.scr'

# build_msi OUT VERSION: an installer of $TESRA_SCR as scripts/package.sh
# builds it, for VERSION.
build_msi() {
  "$(dirname "${BASH_SOURCE[0]}")/../../scripts/windows-msi.sh" "$TESRA_SCR" "$1" "$2" >"$WORK/wixl.log" 2>&1 ||
    fail "windows-msi.sh: $(cat "$WORK/wixl.log")"
}

# msiexec ARGS...: runs msiexec quietly and puts its exit code in EXIT_CODE.
msiexec_run() {
  if wine msiexec "$@" >>"$WORK/msiexec.log" 2>&1; then EXIT_CODE=0; else EXIT_CODE=$?; fi
}

# product_code MSI: the product code the installer registers under.
product_code() {
  msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }'
}

# uninstall_entries: the product codes of the entries named Tesra under
# Installed apps, one a line.
uninstall_entries() {
  wine reg query "$UNINSTALL_KEY" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY_/ { key = $0; sub(/.*\\/, "", key); next }
    $1 == "DisplayName" && $2 == "REG_SZ" && $3 == "Tesra" && NF == 3 { print key }'
}

# entry_value CODE NAME: one value of the entry CODE under Installed apps,
# or nothing.
entry_value() {
  { wine reg query "$UNINSTALL_KEY\\$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' |
    awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}

# installed_files: the files named tesra.scr, README-Windows.txt or
# LICENSE.txt anywhere in the prefix's drive C, one a line.
installed_files() {
  find "$WINEPREFIX/drive_c" \( -iname tesra.scr -o -iname README-Windows.txt -o -iname LICENSE.txt \) \
    -printf '%P\n' | sort
}
