#!/usr/bin/env bash
# The Windows installer: scripts/windows-msi.sh SCR OUT.msi [VERSION]
# builds OUT.msi from host/installer/tesra.wxs with wixl, holding the given
# tesra.scr and the texts (README-Windows.txt for VERSION, default the
# project's version). The tests build a "newer" installer with VERSION.
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: windows-msi.sh SCR OUT.msi [VERSION]" >&2
  exit 2
fi
scr=$(realpath "$1")
msi=$(realpath -m "$2")
cd "$(dirname "$0")/.."
source scripts/windows-texts.sh
version=${3:-$(project_version)}
command -v wixl >/dev/null || { echo "windows-msi: wixl is missing; run scripts/setup.sh as root" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$scr" "$stage/tesra.scr"
windows_texts "$stage" "$version"
# The size shown beside the entry under Installed apps, in KiB.
bytes=$(cat "$stage/tesra.scr" "$stage/README-Windows.txt" "$stage/LICENSE.txt" | wc -c)
mkdir -p "$(dirname "$msi")"
# wixl takes the sources' names relative to the folder it runs in.
cp host/resources/tesra.ico host/installer/tesra.wxs "$stage/"
(cd "$stage" && wixl --arch x64 -o "$msi" -D Version="$version" -D ScrFile=tesra.scr \
  -D ReadmeFile=README-Windows.txt -D LicenseFile=LICENSE.txt -D IconFile=tesra.ico \
  -D SizeKb=$(((bytes + 1023) / 1024)) tesra.wxs)
echo "$msi"
