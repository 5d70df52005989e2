#!/usr/bin/env bash
# scripts/windows-sign.sh with a key and a certificate made for the test
# (openssl): pellmora.exe, Uninstall.exe and the installer carry signatures
# that osslsigncode verifies against that certificate, the build's unsigned
# files stay byte for byte as they were, and the signed installer installs
# the signed programs (under Wine, in a prefix of the test's own).
#   signing_test.sh SIGN_SCRIPT BUILD_DIR STATE_DIR LAUNCH.exe
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
sign=$1 build=$2 state=$3 launch=$4
work=$(mktemp -d)
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Pellmora test signing" \
    -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature \
    -keyout "$work/key.pem" -out "$work/certificate.pem" 2>/dev/null
unsigned=("$build/packaging/windows/pellmora.exe" "$build/packaging/windows/uninstall/Uninstall.exe"
    "$build"/pellmora-*-win64.exe "$build"/pellmora-*-win64.zip)
sha256sum "${unsigned[@]}" >"$work/unsigned"

"$sign" "$build" "$work/key.pem" "$work/certificate.pem"
signed=$build/signed
installer=$(basename "$build"/pellmora-*-win64.exe)
for file in pellmora.exe Uninstall.exe "$installer"; do
    osslsigncode verify -CAfile "$work/certificate.pem" -in "$signed/$file" >"$work/verify" 2>&1 ||
        fail "$file: no signature that verifies: $(cat "$work/verify")"
done
sha256sum --check --strict --quiet "$work/unsigned" || fail "signing changed the unsigned files above"
(cd "$signed" && sha256sum --check --strict --quiet "$installer.sha256") || fail "the signed installer's sum does not match"
echo "signed and verified: pellmora.exe, Uninstall.exe, $installer; the unsigned files as they were"

use_prefix "$state/prefix-signing" fresh
code=$(exit_code "$launch" "\"$(windows_path "$signed/$installer")\" /S")
[[ $code -eq 0 ]] || fail "the signed installer ended with exit code $code"
dir=$(winepath -u 'C:\Program Files\Pellmora')
for file in pellmora.exe Uninstall.exe; do
    cmp -s "$dir/$file" "$signed/$file" || fail "the signed installer installs a $file other than the signed one"
done
echo "the signed installer installs the signed pellmora.exe and Uninstall.exe"
