#!/usr/bin/env bash
# Builds the release into build/packages/: the Debian packages tesra and
# libtesra-dev (CPack, from a Release build of its own in build/package),
# and the Windows zip (scripts/windows-zip.sh, from the mingw preset).
# RelWithDebInfo (-O2), like the native preset; CPack strips the programs.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
out=build/packages
rm -rf "$out"
mkdir -p "$out"

echo "=== package: Debian packages"
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESRA_X11=ON -DTESRA_WAYLAND=ON \
  -DTESRA_TESTS=OFF -DTESRA_BENCHMARKS=OFF >/dev/null
cmake --build build/package -j "$jobs"
rm -rf build/package/cpack
(cd build/package && cpack -G DEB >/dev/null)
cp build/package/cpack/*.deb "$out/"

echo "=== package: Windows zip"
./scripts/windows-zip.sh "$out"

ls -l "$out"
