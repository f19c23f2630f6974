#!/usr/bin/env bash
# End-to-end tests of the real tesra.scr under Wine, as ctest cases.
#
# Builds tesra.scr (the mingw preset, or the folder in TESRA_MINGW_BUILD) and
# the small Windows programs of tests/wine (in TESRA_WINE_BUILD, default
# build/wine), then starts one private X server and one private Wine prefix
# for the whole run, runs the tests, and stops everything it started, also
# when a test fails or the run is interrupted. Arguments go to ctest, e.g.
#   scripts/test-wine.sh -R preview
# Screenshots of the run are kept in <TESRA_WINE_BUILD>/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
began=$(date +%s)

for tool in x86_64-w64-mingw32-g++ wine wineboot wineserver Xvfb xdotool import convert compare \
  wixl msiinfo osslsigncode openssl python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "test-wine: $tool is missing; run scripts/setup.sh as root" >&2
    exit 1
  fi
done

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8
mingw_build=${TESRA_MINGW_BUILD:-build/mingw}
tests_build=${TESRA_WINE_BUILD:-build/wine}

echo "=== wine: build tesra.scr and the test programs"
if [ "$mingw_build" = build/mingw ]; then
  cmake --preset mingw >/dev/null
  cmake --build --preset mingw -j "$jobs" --target tesra.scr
else
  cmake -S . -B "$mingw_build" --toolchain "$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTESRA_TESTS=OFF -DTESRA_BENCHMARKS=OFF >/dev/null
  cmake --build "$mingw_build" -j "$jobs" --target tesra.scr
fi
cmake -S tests/wine -B "$tests_build" --toolchain "$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTESRA_SCR="$root/$mingw_build/host/tesra.scr" >/dev/null
cmake --build "$tests_build" -j "$jobs"

# Everything the run creates lives in one temporary folder: the display
# number, the Wine prefix, Wine's caches, each test's screenshots and logs.
run=$(mktemp -d "${TMPDIR:-/tmp}/tesra-wine.XXXXXX")
xvfb_pid=
ctest_pid=
export WINEPREFIX="$run/prefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installers, no desktop menu entries, and no debugger
# that would hang a crashed program on its dialog.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
export XDG_CACHE_HOME="$run/cache" XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data"
export TESRA_WINE_RUN="$run/tests"
# The settings every prefix of the run gets, also the fresh ones of the
# installer tests.
export TESRA_WINE_SETTINGS="$run/settings.reg"
mkdir -p "$TESRA_WINE_RUN"

finish() {
  local status=$?
  trap - EXIT INT TERM
  if [ -n "$ctest_pid" ] && kill -0 "$ctest_pid" 2>/dev/null; then
    kill "$ctest_pid" 2>/dev/null || true
  fi
  if [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$root/$tests_build/screenshots"
  mkdir -p "$root/$tests_build/screenshots"
  (cd "$TESRA_WINE_RUN" && find . -name '*.png' -exec cp --parents {} "$root/$tests_build/screenshots" \;) 2>/dev/null || true
  rm -rf "$run"
  echo "=== wine: $(($(date +%s) - began)) s in all"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

echo "=== wine: private X server and Wine prefix"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$run/display" \
  >"$run/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 600); do
  [ -s "$run/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$run/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$run/display" ] || { echo "test-wine: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$run/display")"
export DISPLAY

wineboot --init >"$run/wineboot.log" 2>&1 || { cat "$run/wineboot.log" >&2; exit 1; }
# Without a window manager Wine must not wait for one: otherwise destroying
# a full-screen window takes two seconds and keys reach only the window
# under the pointer. A crash ends the program instead of opening a dialog.
cat >"$TESRA_WINE_SETTINGS" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
EOF
wine reg import "$TESRA_WINE_SETTINGS" >/dev/null 2>&1
echo "=== wine: prefix ready after $(($(date +%s) - began)) s"

echo "=== wine: test"
# In the background, so that a signal to this script reaches the trap at
# once and the trap can end ctest as well.
ctest --test-dir "$tests_build" -L wine --output-on-failure "$@" &
ctest_pid=$!
wait "$ctest_pid"
