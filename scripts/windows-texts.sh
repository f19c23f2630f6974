# shellcheck shell=bash
# Sourced by the scripts that build the Windows release, from the top of the
# tree: the project's version and the texts that travel with tesra.scr.

# project_version: the version set in the top-level CMakeLists.txt.
project_version() {
  sed -n 's/^project(Tesra VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
}

# windows_texts DIR [VERSION]: README-Windows.txt (for VERSION, default the
# project's) and LICENSE.txt in DIR, with Windows line ends.
windows_texts() {
  local version=${2:-$(project_version)}
  sed "s/@VERSION@/$version/g" docs/README-Windows.txt | sed 's/$/\r/' >"$1/README-Windows.txt"
  sed 's/$/\r/' LICENSE >"$1/LICENSE.txt"
}
