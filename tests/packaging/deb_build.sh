#!/usr/bin/env bash
# Builds the tree's Debian packages with dpkg-buildpackage (scripts/deb.sh,
# without the suite, which this build runs itself) into OUT and extracts the
# program's package to OUT/root and its debug symbols' package to
# OUT/dbgsym for the tests that look into them.
#   deb_build.sh SOURCE_DIR OUT
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
need dpkg-buildpackage dh dpkg-deb

source_dir=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
DEB_BUILD_OPTIONS="nocheck ${CMAKE_BUILD_PARALLEL_LEVEL:+parallel=$CMAKE_BUILD_PARALLEL_LEVEL}" \
    DEB_BUILD_PROFILES=nocheck "$source_dir/scripts/deb.sh" "$out" >"$out/build.log" 2>&1 ||
    { tail -n 60 "$out/build.log"; echo "FAULT: dpkg-buildpackage failed (whole log: $out/build.log)"; exit 1; }
shopt -s nullglob
debs=("$out"/pellmora_*.deb) dbgsyms=("$out"/pellmora-dbgsym_*.deb)
if ((${#debs[@]} != 1 || ${#dbgsyms[@]} != 1)); then
    echo "FAULT: expected pellmora and pellmora-dbgsym in $out, found: $(cd "$out" && echo *.deb)"
    exit 1
fi
dpkg-deb -x "${debs[0]}" "$out/root"
dpkg-deb -x "${dbgsyms[0]}" "$out/dbgsym"
