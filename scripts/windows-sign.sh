#!/usr/bin/env bash
# Signs the Windows build with a code-signing key, after it is built:
# pellmora.exe and Uninstall.exe, then the installer, packed anew with the
# two signed programs (CPack, as the build packs it), each an Authenticode
# signature by osslsigncode, SHA-256. The build's own unsigned files stay as
# they are, byte for byte (scripts/reproducible.sh compares those); the
# signed ones go into BUILD_DIR/signed/:
#   pellmora.exe, Uninstall.exe      signed
#   pellmora-<version>-win64.exe     the installer of the signed programs,
#                                    signed, with its .sha256
#
#   scripts/windows-sign.sh BUILD_DIR KEY CERTIFICATE
# KEY and CERTIFICATE are PEM files (the certificate with its chain);
# PELLMORA_SIGN_TIMESTAMP, where set, is the URL of a time-stamping
# authority, so that the signatures outlive the certificate.
set -euo pipefail
build=$(realpath "$1") key=$(realpath "$2") certificate=$(realpath "$3")
out=$build/signed
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
installer=pellmora-$version-win64.exe

sign() {
    rm -f "$2"
    osslsigncode sign -certs "$certificate" -key "$key" -h sha256 -n Pellmora \
        ${PELLMORA_SIGN_TIMESTAMP:+-ts "$PELLMORA_SIGN_TIMESTAMP"} -in "$1" -out "$2" >/dev/null
}

rm -rf "$out"
mkdir -p "$out"
sign "$build/packaging/windows/pellmora.exe" "$out/pellmora.exe"
sign "$build/packaging/windows/uninstall/Uninstall.exe" "$out/Uninstall.exe"
cpack -G NSIS --config "$build/CPackConfig.cmake" -D PELLMORA_SIGNED="$out" -B "$out/pack" >"$out/cpack.log"
sign "$out/pack/$installer" "$out/$installer"
rm -rf "$out/pack"
(cd "$out" && sha256sum "$installer" >"$installer.sha256")
echo "Signed: $out/pellmora.exe, $out/Uninstall.exe, $out/$installer"
