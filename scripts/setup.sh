#!/usr/bin/env bash
# Installs every Debian package that building and testing Tesra needs.
# The one place where packages are installed: build and test scripts only
# start programs. Safe to run again; it installs only what is missing.
set -euo pipefail

packages=(
  # native build and unit tests
  g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  # reference values for the numerical tests (headers only)
  libboost-dev
  # the generators of the numerical tests' data files (not needed to run them)
  python3-mpmath
  # Win32 layer: PNG output of the headless back end, X11 back end
  libpng-dev libx11-dev libxext-dev libxfixes-dev libxrandr-dev
  # Wayland back end (libxkbcommon-dev also gives both back ends the key
  # symbols), and its tests under sway and weston headless
  libwayland-dev wayland-protocols libxkbcommon-dev sway grim wtype weston
  # PostScript output is checked by rendering it
  ghostscript
  # Windows build and its end-to-end tests under Wine in a private X server
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64
  xvfb xdotool imagemagick x11-utils x11-xserver-utils
  # keyboard layouts that the X11 key tests load into their server
  x11-xkb-utils xkb-data
  # the saver on the X display of a Wayland compositor: a headless sway
  # with XWayland (tests/wayland)
  sway xwayland
  # release packages and their tests: CPack's Depends (dpkg-shlibdeps),
  # lintian, the Windows zip, the manual page, the real xscreensaver daemon
  dpkg-dev lintian zip unzip man-db xscreensaver xscreensaver-data
  # the Windows installer (wixl builds it, msiinfo reads it back), signing
  # with osslsigncode and the tests' throw-away certificate from openssl;
  # the debuglink's checksum is checked with python3
  wixl msitools osslsigncode openssl python3
  # used by the load check, scripts/check-loaded.sh, to keep every core busy
  stress-ng
)

# The cost benchmark of the Linux saver measures a peer beside it and reads
# /usr/bin/time -v; only `setup.sh bench` installs those.
if [ "${1:-}" = bench ]; then
  packages+=(time xscreensaver-gl-extra)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
    missing+=("$p")
  fi
done

# Tests that need an ordinary user (permissions that bind, compositors that
# refuse root) run as this one when the tests run as root, as CI does.
ensure_test_user() {
  [ "$(id -u)" -eq 0 ] || return 0
  id tesra-test >/dev/null 2>&1 && return 0
  useradd --system --user-group --create-home --home-dir /var/lib/tesra-test \
    --shell /usr/sbin/nologin tesra-test
}

if [ ${#missing[@]} -eq 0 ]; then
  ensure_test_user
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]}" >&2
  echo "setup: run this script as root (or with sudo) to install them" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_test_user
