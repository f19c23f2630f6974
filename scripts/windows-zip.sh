#!/usr/bin/env bash
# The Windows release: tesra-<version>-windows.zip in the folder given
# (default build/packages) with tesra.scr, README-Windows.txt and LICENSE.txt,
# the texts with Windows line ends. Builds tesra.scr with the mingw preset.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/packages}")
mkdir -p "$out"

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset mingw >/dev/null
cmake --build build/mingw -j "$jobs" --target tesra.scr

version=$(sed -n 's/^project(Tesra VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp build/mingw/host/tesra.scr "$stage/"
sed "s/@VERSION@/$version/" docs/README-Windows.txt | sed 's/$/\r/' >"$stage/README-Windows.txt"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
zip="$out/tesra-$version-windows.zip"
rm -f "$zip"
(cd "$stage" && zip -q -X "$zip" tesra.scr README-Windows.txt LICENSE.txt)
echo "$zip"
