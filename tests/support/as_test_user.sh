#!/usr/bin/env bash
# as_test_user.sh COMMAND [ARG...]: runs COMMAND as an ordinary user.
# As root (CI) that is the user `tesra-test` that scripts/setup.sh makes,
# with the environment kept but HOME, USER and LOGNAME its own; as anyone
# else it is the caller. Files the command must write go in a folder the
# caller made and handed over with `as_test_user_dir DIR` (source this file
# for that function).
set -euo pipefail

as_test_user_dir() {
  if [ "$(id -u)" -eq 0 ]; then
    chown -R tesra-test:tesra-test "$@"
  fi
}

if [ "${BASH_SOURCE[0]}" != "$0" ]; then
  return 0
fi

if [ "$(id -u)" -ne 0 ]; then
  exec "$@"
fi
if ! id tesra-test >/dev/null 2>&1; then
  echo "as_test_user: no user tesra-test (scripts/setup.sh makes it)" >&2
  exit 1
fi
home=$(getent passwd tesra-test | cut -d: -f6)
exec setpriv --reuid=tesra-test --regid=tesra-test --init-groups \
  env HOME="$home" USER=tesra-test LOGNAME=tesra-test "$@"
