#!/usr/bin/env bash
# tesra --root without $XSCREENSAVER_WINDOW on an X server that has no other
# client (started without -noreset, so it resets when its last client
# leaves): fifteen runs in a row must each start and draw on the root.
set -euo pipefail
tesra=$1
. "$(dirname "$0")/xsession.sh"

TESRA_PID=
cleanup() {
  if [ -n "$TESRA_PID" ]; then kill "$TESRA_PID" 2>/dev/null || true; wait "$TESRA_PID" 2>/dev/null || true; fi
  stop_xvfb
}
trap cleanup EXIT
err=$(mktemp)

failed=0
for run in $(seq 15); do
  start_xvfb
  "$tesra" --root 2>"$err" &
  TESRA_PID=$!
  # Until tesra waits for events it may still be making connections; a
  # client of ours before then could mask the reset this test looks for.
  wait_until 60 waits_for_events "$TESRA_PID" || true
  status=0
  wait_for_picture "$TESRA_PID" root 0.005 || status=$?
  if [ "$status" -eq 1 ]; then
    echo "run $run: tesra --root ended at once: $(cat "$err")"
    failed=$((failed + 1))
  elif [ "$status" -ne 0 ]; then
    echo "run $run: the root window stayed black (mean $PICTURE_MEAN)"
    failed=$((failed + 1))
  fi
  kill "$TESRA_PID" 2>/dev/null || true
  wait "$TESRA_PID" 2>/dev/null || true
  TESRA_PID=
  stop_xvfb
done
rm -f "$err"
echo "$failed of 15 runs failed"
[ "$failed" -eq 0 ]
