#!/usr/bin/env bash
# Sets up the machine, builds Tesra and runs every test: the plain build,
# the build without X11 (headless back end only), the AddressSanitizer +
# UndefinedBehaviorSanitizer build, and the Windows build with its
# end-to-end tests under Wine. Every step runs; the first that fails ends
# the run with a non-zero status.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)

run_preset() {
  local preset=$1
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: test"
  ctest --preset "$preset" -j "$jobs"
}

run_preset native
run_preset headless
run_preset asan

echo "=== mingw: configure and build tesra.scr"
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$jobs"

./scripts/test-wine.sh

# The release: Debian packages, the Windows installer and the zip in
# build/packages/, then lintian, a dpkg install and the Windows files'
# contents.
./scripts/package.sh
./tests/package/test_packages.sh

echo "=== all tests passed"
