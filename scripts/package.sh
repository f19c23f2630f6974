#!/usr/bin/env bash
# Builds the release into build/packages/: the Debian packages tesra and
# libtesra-dev (CPack, from a Release build of its own in build/package),
# and for Windows the installer tesra-<version>-x64.msi (scripts/windows-msi.sh)
# and the zip (scripts/windows-zip.sh), both of the stripped tesra.scr of
# the mingw preset. RelWithDebInfo (-O2), like the native preset; CPack
# strips the programs. Configured for /usr, as Debian builds a package, so
# that GNUInstallDirs puts the libraries in the multiarch folder
# (lib/x86_64-linux-gnu).
#
# With TESRA_SIGN_PFX (and TESRA_SIGN_PASSWORD_FILE, TESRA_SIGN_TIMESTAMP:
# see scripts/windows-sign.sh) tesra.scr and the .msi are signed; without
# it the Windows release is unsigned.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
out=build/packages
rm -rf "$out"
mkdir -p "$out"

echo "=== package: Debian packages"
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DTESRA_X11=ON -DTESRA_WAYLAND=ON \
  -DTESRA_TESTS=OFF -DTESRA_BENCHMARKS=OFF >/dev/null
cmake --build build/package -j "$jobs"
rm -rf build/package/cpack
(cd build/package && cpack -G DEB >/dev/null)
cp build/package/cpack/*.deb "$out/"

echo "=== package: Windows installer and zip"
cmake --preset mingw >/dev/null
cmake --build build/mingw -j "$jobs" --target tesra.scr
version=$(sed -n 's/^project(Tesra VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp build/mingw/host/tesra.scr "$stage/tesra.scr"
[ -z "${TESRA_SIGN_PFX:-}" ] || ./scripts/windows-sign.sh "$stage/tesra.scr"
./scripts/windows-zip.sh "$out" "$stage/tesra.scr"
./scripts/windows-msi.sh "$stage/tesra.scr" "$out/tesra-$version-x64.msi"
[ -z "${TESRA_SIGN_PFX:-}" ] || ./scripts/windows-sign.sh "$out/tesra-$version-x64.msi"

ls -l "$out"
