#!/usr/bin/env bash
# Signs Windows files in place with Authenticode (osslsigncode, SHA-256):
#   TESRA_SIGN_PFX=cert.pfx TESRA_SIGN_PASSWORD_FILE=pass.txt \
#     [TESRA_SIGN_TIMESTAMP=<RFC 3161 server URL>] scripts/windows-sign.sh FILE...
# The password file holds the PFX's password (no password file: none). With
# a timestamp server the signature stays valid after the certificate expires.
set -euo pipefail
if [ -z "${TESRA_SIGN_PFX:-}" ]; then
  echo "windows-sign: TESRA_SIGN_PFX names no certificate" >&2
  exit 2
fi
[ -r "$TESRA_SIGN_PFX" ] || { echo "windows-sign: cannot read $TESRA_SIGN_PFX" >&2; exit 1; }
command -v osslsigncode >/dev/null ||
  { echo "windows-sign: osslsigncode is missing; run scripts/setup.sh as root" >&2; exit 1; }

options=(-pkcs12 "$TESRA_SIGN_PFX" -h sha256 -n Tesra)
if [ -n "${TESRA_SIGN_PASSWORD_FILE:-}" ]; then
  options+=(-readpass "$TESRA_SIGN_PASSWORD_FILE")
fi
if [ -n "${TESRA_SIGN_TIMESTAMP:-}" ]; then
  options+=(-ts "$TESRA_SIGN_TIMESTAMP")
fi
for file in "$@"; do
  signed="$file.signed"
  rm -f "$signed"
  osslsigncode sign "${options[@]}" -in "$file" -out "$signed" >/dev/null ||
    { rm -f "$signed"; echo "windows-sign: cannot sign $file" >&2; exit 1; }
  mv "$signed" "$file"
  echo "signed $file"
done
