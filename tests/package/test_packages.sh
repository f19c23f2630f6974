#!/usr/bin/env bash
# The release in build/packages/ (made by scripts/package.sh): lintian on
# both Debian packages, then installed with dpkg on this machine (removed
# again by a trap, also when a check fails): the installed program, manual
# page and hack against a private Xvfb, and a consumer project built against
# the installed libtesra-dev; then the Windows zip's contents and version.
# Runs as root on a throw-away machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
packages=$root/build/packages
. "$root/tests/xscreensaver/xsession.sh"

fail() {
  echo "test_packages: $*" >&2
  exit 1
}

deb_tesra=$(ls "$packages"/tesra_*.deb)
deb_dev=$(ls "$packages"/libtesra-dev_*.deb)
zip=$(ls "$packages"/tesra-*-windows.zip)
msi=$(ls "$packages"/tesra-*-x64.msi)
version=$(dpkg-deb -f "$deb_tesra" Version)
[ "$(dpkg-deb -f "$deb_dev" Version)" = "$version" ] || fail "the two packages differ in version"

echo "=== lintian"
lint=$(lintian "$deb_tesra" "$deb_dev" 2>&1 | grep -v 'running with root privileges' || true)
[ -n "$lint" ] && echo "$lint"
if echo "$lint" | grep -q '^E:'; then fail "lintian reports errors"; fi

echo "=== package contents"
contents=$(dpkg-deb -c "$deb_tesra" | awk '{print $6}')
for f in ./usr/bin/tesra ./usr/libexec/xscreensaver/tesra ./usr/share/xscreensaver/config/tesra.xml \
  ./usr/share/man/man6/tesra.6.gz ./usr/bin/tesra-render ./usr/bin/tesra-ps \
  ./usr/share/doc/tesra/copyright; do
  echo "$contents" | grep -qx "$f" || fail "tesra lacks $f"
done
dpkg-deb -f "$deb_tesra" Depends | grep -q 'libx11-6' || fail "tesra does not depend on libx11-6"
dev_contents=$(dpkg-deb -c "$deb_dev" | awk '{print $6}')
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=./usr/lib/$multiarch
for f in $libdir/libtesra_linalg.a $libdir/libtesra_polytope.a ./usr/include/tesra/linalg/linalg.h \
  $libdir/cmake/Tesra/TesraConfig.cmake $libdir/pkgconfig/tesra.pc \
  ./usr/share/doc/libtesra-dev/copyright; do
  echo "$dev_contents" | grep -qx "$f" || fail "libtesra-dev lacks $f"
done

echo "=== dpkg -i"
if dpkg -s tesra >/dev/null 2>&1 || dpkg -s libtesra-dev >/dev/null 2>&1; then
  fail "tesra or libtesra-dev is already installed; this test installs and removes its own"
fi
scratch=$(mktemp -d)
TESRA_PID=
cleanup() {
  if [ -n "$TESRA_PID" ]; then kill "$TESRA_PID" 2>/dev/null || true; wait "$TESRA_PID" 2>/dev/null || true; fi
  stop_xvfb
  dpkg -r tesra libtesra-dev >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
dpkg -i "$deb_tesra" "$deb_dev" >/dev/null

help=$(/usr/bin/tesra --help)
echo "$help" | grep -q '^Usage: /usr/bin/tesra' || fail "the installed tesra --help printed: $help"
[ "$(/usr/bin/tesra --version)" = "tesra $version" ] || fail "the installed tesra has another version"
[ "$(man -w 6 tesra)" = /usr/share/man/man6/tesra.6.gz ] || fail "man does not find tesra(6)"
man_text=$(MANWIDTH=80 man 6 tesra 2>&1)
for word in -window-id -delay -fps "EXIT STATUS" /s KEYS XSCREENSAVER_WINDOW registry.reg; do
  echo "$man_text" | grep -q -- "$word" || fail "tesra(6) does not mention $word"
done

echo "=== the installed hack against Xvfb"
start_xvfb
env -u XSCREENSAVER_WINDOW XDG_CONFIG_HOME="$scratch" /usr/libexec/xscreensaver/tesra -root -wireframe &
TESRA_PID=$!
status=0
wait_for_picture "$TESRA_PID" root 0.002 || status=$?
[ "$status" -ne 1 ] || fail "the installed hack ended at once"
[ "$status" -eq 0 ] || fail "the installed hack drew nothing (mean $PICTURE_MEAN)"
kill "$TESRA_PID"
wait "$TESRA_PID" 2>/dev/null || true
TESRA_PID=
stop_xvfb

echo "=== a consumer of the installed libtesra-dev, with find_package and with pkg-config"
cmake -S "$root/tests/install/consumer" -B "$scratch/consumer" >/dev/null
cmake --build "$scratch/consumer" >/dev/null
"$scratch/consumer/tesra-consumer" >/dev/null
cmake -DCONSUMER_SOURCE_DIR="$root/tests/install/consumer" -DWORK_DIR="$scratch/pkg-config" \
  -P "$root/tests/install/PkgConfigConsumer.cmake" >/dev/null

echo "=== the Windows zip"
unzip -q "$zip" -d "$scratch/zip"
[ "$(cd "$scratch/zip" && ls | sort | tr '\n' ' ')" = "LICENSE.txt README-Windows.txt tesra.scr " ] ||
  fail "the zip holds: $(ls "$scratch/zip")"
grep -q "MIT License" "$scratch/zip/LICENSE.txt" || fail "LICENSE.txt is not the licence"
grep -q "Install" "$scratch/zip/README-Windows.txt" || fail "the read-me does not say how to install"
rc=$(x86_64-w64-mingw32-windres -i "$scratch/zip/tesra.scr" -J coff -O rc)
IFS=. read -r major minor patch <<<"$version"
echo "$rc" | grep -q "FILEVERSION $major, $minor, $patch, 0" || fail "tesra.scr's FILEVERSION is not $version"
echo "$rc" | grep -q "VALUE \"ProductVersion\", \"$version\"" || fail "tesra.scr's ProductVersion is not $version"

echo "=== the Windows installer"
[ "$(basename "$msi")" = "tesra-$version-x64.msi" ] || fail "the installer is named $(basename "$msi")"
msiinfo export "$msi" Property | tr -d '\r' | grep -qx "ProductVersion	$version" ||
  fail "the installer is not of version $version"
files=$(msiinfo export "$msi" File | tr -d '\r' | awk -F'\t' 'NR > 3 { sub(/.*\|/, "", $3); print $3 }' | sort | tr '\n' ' ')
[ "$files" = "LICENSE.txt README-Windows.txt tesra.scr " ] || fail "the installer holds: $files"
msiextract -C "$scratch/msi" "$msi" >/dev/null
scr=$(find "$scratch/msi" -name tesra.scr)
cmp -s "$scr" "$scratch/zip/tesra.scr" || fail "the installer's tesra.scr is not the zip's"
if [ -z "${TESRA_SIGN_PFX:-}" ]; then
  # Unsigned unless a certificate was given.
  if osslsigncode verify -in "$msi" >/dev/null 2>&1; then fail "the installer is signed"; fi
fi

echo "=== packages: all checks passed (version $version)"
