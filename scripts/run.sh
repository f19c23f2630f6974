#!/usr/bin/env bash
# Sets up the machine, builds Tesra and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)"

if [ -x build/native/tools/tesra-demo/tesra-demo ]; then
  exec build/native/tools/tesra-demo/tesra-demo "$@"
fi
echo "run: nothing to run yet" >&2
exit 1
