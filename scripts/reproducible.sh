#!/usr/bin/env bash
# Builds the Debian packages of the last commit twice, from two clones in
# different folders, one after the other, under different umasks and time
# zones, both with SOURCE_DATE_EPOCH from that commit, and checks that the
# packages are identical to the byte; when they differ, diffoscope shows how.
# The same for the Windows program (with its debug information), its zip and
# its installer, built by scripts/windows.sh in the same two clones; with
# PELLMORA_REPRODUCIBLE_WINDOWS=0, only the Debian packages. With
# PELLMORA_REPRODUCIBLE_ARM64=SUITE (as root), also the arm64 packages for
# that Debian suite, built by scripts/arm64.sh in the same two clones.
# Both pack under umask 022, as dpkg-buildpackage does: CPack gives the
# package's outer members the modes its own files get.
set -euo pipefail
cd "$(dirname "$0")/.."
PELLMORA_PACKAGES="git diffoscope-minimal"
source scripts/setup.sh

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
commit=$(git rev-parse HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

# build FOLDER UMASK TZ: clones the commit into FOLDER, builds it there and
# packs it into FOLDER/../out.
build() {
    local folder=$1
    git clone -q --no-local . "$folder"
    git -C "$folder" checkout -q --detach "$commit"
    (
        cd "$folder"
        umask "$2"
        export TZ=$3
        source scripts/setup.sh
        pellmora_build RelWithDebInfo -DPELLMORA_TESTS=OFF >/dev/null
        umask 022
        cpack -G DEB --config build/CPackConfig.cmake -B "$folder/../out" >/dev/null
    )
}
build "$work/first/pellmora" 022 UTC
build "$work/second/elsewhere/checkout" 002 Pacific/Chatham

# windows_build FOLDER UMASK TZ: the Windows program, its zip and its
# installer, built in the clone in FOLDER (without the Wine suite, which
# scripts/windows.sh runs on its own).
windows_build() {
    local folder=$1 log=$1/../windows.log
    if ! (cd "$folder" && umask "$2" && TZ=$3 scripts/windows.sh --artifacts) >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "FAULT: the Windows build in ${folder#"$work"/} failed"
        return 1
    fi
}
if [[ ${PELLMORA_REPRODUCIBLE_WINDOWS:-1} == 1 ]]; then
    windows_build "$work/first/pellmora" 022 UTC
    windows_build "$work/second/elsewhere/checkout" 002 Pacific/Chatham
fi

# arm64_build FOLDER UMASK TZ: the arm64 packages, built in the clone in
# FOLDER (without the suite under emulation, which scripts/arm64.sh runs on
# its own).
arm64_suite=${PELLMORA_REPRODUCIBLE_ARM64:-}
arm64_build() {
    local folder=$1 log=$1/../arm64.log
    if ! (cd "$folder" && umask "$2" && TZ=$3 scripts/arm64.sh "$arm64_suite" --packages) >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "FAULT: the arm64 build in ${folder#"$work"/} failed"
        return 1
    fi
}
if [[ -n $arm64_suite ]]; then
    arm64_build "$work/first/pellmora" 022 UTC
    arm64_build "$work/second/elsewhere/checkout" 002 Pacific/Chatham
fi

status=0
# compare FIRST_DIR SECOND_DIR PATTERN...: each file under the first build's
# folder that a pattern names against the same under the second's.
compare() {
    local first=$1 second=$2 file
    local -a files
    shift 2
    mapfile -t files < <(cd "$first" && for pattern in "$@"; do compgen -G "$pattern"; done)
    for file in "${files[@]}"; do
        sha256sum "$first/$file" "$second/$file" | sed "s|$work/||"
        if ! cmp -s "$first/$file" "$second/$file"; then
            echo "FAULT: ${file##*/} differs between the two builds:"
            diffoscope --no-progress "$first/$file" "$second/$file" || true
            status=1
        fi
    done
}
compare "$work/first/out" "$work/second/elsewhere/out" '*.deb'
if [[ ${PELLMORA_REPRODUCIBLE_WINDOWS:-1} == 1 ]]; then
    compare "$work/first/pellmora/build-windows" "$work/second/elsewhere/checkout/build-windows" \
        deploy/pellmora.exe pellmora.exe.debug 'pellmora-*-win64.zip' 'pellmora-*-win64.exe'
fi
if [[ -n $arm64_suite ]]; then
    compare "$work/first/pellmora/build-arm64-$arm64_suite" "$work/second/elsewhere/checkout/build-arm64-$arm64_suite" \
        'pellmora*_arm64.deb'
fi
if ((status == 0)); then
    what=packages
    [[ -n $arm64_suite ]] && what+=" (arm64 for $arm64_suite too)"
    [[ ${PELLMORA_REPRODUCIBLE_WINDOWS:-1} == 1 ]] && what+=" and Windows artifacts"
    echo "The $what of $commit are reproducible: both builds gave the same bytes."
fi
exit "$status"
