#!/bin/bash
# Each program answers --help, -h and --version on standard output with
# status 0, and its manual page lists every option its --help lists, its
# exit statuses and an example.
#   help_and_manuals.sh VERSION PROGRAM MANUAL [PROGRAM MANUAL]...
set -u
version=$1
shift
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

while [ $# -ge 2 ]; do
  program=$1 manual=$2
  shift 2
  name=$(basename "$program")
  for help in --help -h; do
    TESRA_BACKEND=headless "$program" $help >"$tmp/out" 2>"$tmp/err" </dev/null
    status=$?
    [ "$status" = 0 ] || fail "$name $help: status $status"
    [ -s "$tmp/err" ] && fail "$name $help wrote on standard error: $(head -1 "$tmp/err")"
    head -1 "$tmp/out" | grep -q '^Usage: ' || fail "$name $help: no usage on standard output"
  done
  TESRA_BACKEND=headless "$program" --version >"$tmp/out" 2>"$tmp/err" </dev/null
  status=$?
  [ "$status" = 0 ] || fail "$name --version: status $status"
  [ "$(cat "$tmp/out")" = "$name $version" ] || fail "$name --version: \"$(cat "$tmp/out")\""

  TESRA_BACKEND=headless "$program" --help >"$tmp/help" 2>/dev/null </dev/null
  # The options that the help lists at the start of a line ("  -a, -b X  text").
  options=$(grep -E '^  +-' "$tmp/help" | sed -E 's/^ +//; s/  .*//' |
    grep -oE '(^|[ ,])--?[a-z][a-z0-9-]*' | tr -d ' ,' | sort -u)
  [ -n "$options" ] || fail "$name: no options found in --help"
  for option in $options; do
    # groff writes each dash as \-.
    escaped=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
    grep -qE "(^|[^a-z0-9\\\\-])${escaped}([^a-z0-9-]|$)" "$manual" ||
      fail "$name: the manual page does not list $option"
  done
  for section in "EXIT STATUS" "EXAMPLE"; do
    grep -q "^\.SH \"*$section" "$manual" || fail "$name: the manual page has no $section"
  done
done

[ "$failures" = 0 ] && echo "every program answers --help and --version; its manual lists its options"
exit $((failures > 0))
