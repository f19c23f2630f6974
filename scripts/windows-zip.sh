#!/usr/bin/env bash
# The Windows zip for those who want no installer: tesra-<version>-windows.zip
# in the folder given (default build/packages) with tesra.scr (the one given,
# default build/mingw/host/tesra.scr, which is built with the mingw preset),
# README-Windows.txt and LICENSE.txt, the texts with Windows line ends.
set -euo pipefail
scr=${2:+$(realpath "$2")}
out=${1:+$(realpath -m "$1")}
cd "$(dirname "$0")/.."
source scripts/windows-texts.sh
out=${out:-$PWD/build/packages}
mkdir -p "$out"

if [ -z "$scr" ]; then
  jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
  cmake --preset mingw >/dev/null
  cmake --build build/mingw -j "$jobs" --target tesra.scr
  scr=build/mingw/host/tesra.scr
fi

version=$(project_version)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$scr" "$stage/tesra.scr"
windows_texts "$stage"
zip="$out/tesra-$version-windows.zip"
rm -f "$zip"
(cd "$stage" && zip -q -X "$zip" tesra.scr README-Windows.txt LICENSE.txt)
echo "$zip"
