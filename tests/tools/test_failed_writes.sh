#!/usr/bin/env bash
# Writes that fail say so and leave no half file: tesra-render and tesra-ps
# on /dev/full, through a pipe, and (as root) on a full file system, a
# 64 KiB tmpfs mounted for the test.
#   test_failed_writes.sh TESRA_RENDER TESRA_PS
# Exits 77 (skipped) for the full file system when not root.
set -uo pipefail
render=$(realpath "$1")
ps=$(realpath "$2")
scratch=$(mktemp -d)
full=$scratch/full
mounted=
cleanup() {
  if [ -n "$mounted" ]; then umount "$full" || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# expect STATUS MESSAGE -- COMMAND...: the status, and MESSAGE on stderr.
expect() {
  local want=$1 message=$2
  shift 3
  local err status
  err=$("$@" 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq "$want" ] || fail "$* ended with $status, not $want ($err)"
  if [ -n "$message" ] && ! grep -qF -- "$message" <<<"$err"; then
    fail "$* did not say \"$message\" on stderr: $err"
  fi
}

# Only the files named are left in a folder: no temporary file, no half file.
only() {
  local dir=$1
  shift
  local left
  left=$(cd "$dir" && echo $(ls -A | sort))
  [ "$left" = "$*" ] || fail "$dir holds \"$left\", not \"$*\""
}

cd "$scratch" || exit 1
mkdir out
echo "=== a device that takes no bytes"
expect 1 "cannot write /dev/full: No space left on device" -- \
  "$render" --preview --out out/f --ps /dev/full
expect 1 "cannot write /dev/full: No space left on device" -- "$ps" /dev/full
expect 1 "cannot write the standard output" -- \
  sh -c "'$render' --preview --out out/f >/dev/full"

echo "=== a regular file, and the same bytes through a pipe"
umask 022
expect 0 "" -- "$ps" --turn 30 out/a.ps
"$ps" --turn 30 /dev/stdout | cat >out/piped.ps
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "tesra-ps to a pipe failed"
cmp -s out/a.ps out/piped.ps || fail "the file and the pipe got different PostScript"
[ "$(stat -c %a out/a.ps)" = 644 ] || fail "out/a.ps has mode $(stat -c %a out/a.ps), not 644"
expect 0 "" -- "$render" --preview --seed 3 --out out/f --ps out/f.ps
only out "a.ps f-00001.png f.ps piped.ps"
# A file replaced keeps its mode.
chmod 600 out/a.ps
expect 0 "" -- "$ps" out/a.ps
[ "$(stat -c %a out/a.ps)" = 600 ] || fail "the replaced out/a.ps lost its mode 600"

echo "=== a full file system"
if [ "$(id -u)" -ne 0 ]; then
  # A case that cannot run fails unless skipping is allowed (README).
  [ "$failures" -eq 0 ] || exit 1
  if [ "${TESRA_TESTS_MAY_SKIP:-}" = 1 ]; then
    echo "the full file system needs root to mount a small tmpfs; skipped"
    exit 77
  fi
  echo "cannot run: the full file system needs root to mount a small tmpfs (TESRA_TESTS_MAY_SKIP=1 skips it)" >&2
  exit 1
fi
mkdir "$full"
mount -t tmpfs -o size=64k tmpfs "$full" || { fail "cannot mount a tmpfs"; exit 1; }
mounted=1
echo "old" >"$full/keep.ps"
dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null
expect 1 "No space left on device" -- "$render" --preview --out out/g --ps "$full/new.ps"
expect 1 "No space left on device" -- "$render" --preview --out "$full/frame"
expect 1 "No space left on device" -- "$ps" "$full/new.ps"
expect 1 "No space left on device" -- "$ps" "$full/keep.ps"
[ "$(cat "$full/keep.ps")" = old ] || fail "a failed write changed the file it was to replace"
only "$full" "filler keep.ps"

[ "$failures" -eq 0 ] || exit 1
echo "=== failed writes: all checks passed"
