#!/usr/bin/env bash
# Signing as scripts/package.sh does it when TESRA_SIGN_PFX is set, with a
# throw-away self-signed code-signing certificate made here: osslsigncode
# verify accepts the signed tesra.scr and .msi when it trusts that
# certificate, refuses them when it does not, and refuses a signed
# tesra.scr changed after signing; the signed tesra.scr still runs.
# shellcheck source=tests/wine/lib.sh disable=SC2154
source "$(dirname "$0")/lib.sh"
sign="$(dirname "$0")/../../scripts/windows-sign.sh"

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$WORK/key.pem" -out "$WORK/cert.pem" -days 2 \
  -subj "/CN=Tesra test signer" -addext extendedKeyUsage=codeSigning >"$WORK/openssl.log" 2>&1 ||
  fail "openssl req: $(cat "$WORK/openssl.log")"
printf 'throw-away\n' >"$WORK/password"
openssl pkcs12 -export -inkey "$WORK/key.pem" -in "$WORK/cert.pem" -out "$WORK/cert.pfx" \
  -passout file:"$WORK/password" || fail "openssl pkcs12 failed"

cp "$TESRA_SCR" "$WORK/tesra.scr"
build_msi "$WORK/tesra.msi" 0.0.1
TESRA_SIGN_PFX="$WORK/cert.pfx" TESRA_SIGN_PASSWORD_FILE="$WORK/password" \
  "$sign" "$WORK/tesra.scr" "$WORK/tesra.msi" >"$WORK/sign.log" 2>&1 || fail "signing: $(cat "$WORK/sign.log")"

# verify FILE [OPTIONS...]: osslsigncode's verdict, its output in $WORK.
verify() {
  local file=$1
  shift
  osslsigncode verify "$@" -in "$WORK/$file" >"$WORK/verify-$file.log" 2>&1
}
for file in tesra.scr tesra.msi; do
  verify "$file" -CAfile "$WORK/cert.pem" || fail "$file does not verify: $(cat "$WORK/verify-$file.log")"
  grep -q 'Subject:.*CN *= *Tesra test signer' "$WORK/verify-$file.log" ||
    fail "$file is not signed by the test certificate"
  # The system's own trusted certificates do not know the throw-away one.
  if verify "$file" -CAfile /dev/null; then fail "$file verifies without trusting the certificate"; fi
done
note "signed tesra.scr and tesra.msi verify against the test certificate only"

# One byte of the program's code changed after signing.
cp "$WORK/tesra.scr" "$WORK/changed.scr"
text=$(x86_64-w64-mingw32-objdump -h "$WORK/tesra.scr" | awk '$2 == ".text" { print $6 }')
[ -n "$text" ] || fail "no .text section in tesra.scr"
at=$((0x$text + 64))
byte=$(od -An -tu1 -j "$at" -N1 "$WORK/tesra.scr" | tr -d ' ')
printf '%b' "\\x$(printf %02x $((byte ^ 0xff)))" | dd of="$WORK/changed.scr" bs=1 seek="$at" conv=notrunc status=none
cmp -s "$WORK/tesra.scr" "$WORK/changed.scr" && fail "the byte was not changed"
if verify changed.scr -CAfile "$WORK/cert.pem"; then fail "a changed tesra.scr still verifies"; fi

reg_reset
xdotool mousemove 512 384
start saver "$WORK/saver.log" wine "$WORK/tesra.scr" /s
LAST_SAVER=$saver
wait_window Tesra >/dev/null
xdotool key space
expect_exit "$saver" "signed tesra.scr /s after a key"
