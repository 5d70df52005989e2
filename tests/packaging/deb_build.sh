#!/usr/bin/env bash
# Packs the built tree with CPack's DEB generator into OUT and extracts the
# program's package to OUT/root and its debug symbols' package to
# OUT/dbgsym for the tests that look into them.
#   deb_build.sh BUILD_DIR OUT
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
need cpack dpkg-deb dpkg-shlibdeps file

build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out"
shopt -s nullglob
debs=("$out"/pellmora_*.deb) dbgsyms=("$out"/pellmora-dbgsym_*.deb)
if ((${#debs[@]} != 1 || ${#dbgsyms[@]} != 1)); then
    echo "FAULT: expected pellmora and pellmora-dbgsym in $out, found: $(cd "$out" && echo *.deb)"
    exit 1
fi
dpkg-deb -x "${debs[0]}" "$out/root"
dpkg-deb -x "${dbgsyms[0]}" "$out/dbgsym"
