#!/usr/bin/env bash
# The load check: the README's test command (scripts/test.sh) must pass on a
# machine whose every core is busy. Runs it N times in a row (default 3)
# while `stress-ng --cpu $(nproc)` keeps all cores busy, then once more
# limited to two cores (taskset -c 0,1) under the same load. Prints each
# run's time and stops at the first failure, with its status.
#   scripts/check-loaded.sh [N]
# stress-ng comes from scripts/setup.sh. This script starts it and ends it
# by its process id, also when a run fails or the check is interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-3}
case $runs in
  '' | *[!0-9]*)
    echo "check-loaded: the number of runs must be a whole number, not '$runs'" >&2
    exit 2
    ;;
esac
for tool in stress-ng taskset; do
  if ! command -v "$tool" >/dev/null; then
    echo "check-loaded: $tool is missing; run scripts/setup.sh as root" >&2
    exit 1
  fi
done

cores=$(nproc)
stress_pid=
stop_stress() {
  if [ -n "$stress_pid" ] && kill -0 "$stress_pid" 2>/dev/null; then
    kill "$stress_pid" 2>/dev/null || true
    wait "$stress_pid" 2>/dev/null || true
  fi
  stress_pid=
}
trap stop_stress EXIT
trap 'exit 130' INT TERM

stress-ng --cpu "$cores" --quiet &
stress_pid=$!
echo "=== check-loaded: stress-ng --cpu $cores (process $stress_pid) keeps every core busy"

# run LABEL COMMAND...: runs the test command, prints how long it took, and
# ends the check with its status when it fails.
run() {
  local label=$1 began status=0
  shift
  began=$(date +%s)
  echo "=== check-loaded: $label"
  "$@" || status=$?
  local took=$(($(date +%s) - began))
  if [ "$status" -ne 0 ]; then
    echo "=== check-loaded: $label failed with status $status after $took s" >&2
    exit "$status"
  fi
  echo "=== check-loaded: $label passed in $took s"
  times+=("$label: $took s")
}

times=()
for i in $(seq "$runs"); do
  run "run $i of $runs on all $cores cores" ./scripts/test.sh
done
run "run on two cores (taskset -c 0,1)" taskset -c 0,1 ./scripts/test.sh

echo "=== check-loaded: all runs passed under load"
printf '  %s\n' "${times[@]}"
