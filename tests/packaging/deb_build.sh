#!/usr/bin/env bash
# Packs the built tree with CPack's DEB generator into OUT and extracts the
# package to OUT/root for the tests that look into it.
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
debs=("$out"/*.deb)
if ((${#debs[@]} != 1)); then
    echo "FAULT: expected one .deb in $out, found ${#debs[@]}"
    exit 1
fi
dpkg-deb -x "${debs[0]}" "$out/root"
