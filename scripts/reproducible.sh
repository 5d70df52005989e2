#!/usr/bin/env bash
# Builds the Debian packages of the last commit twice, from two clones in
# different folders, one after the other, under different umasks and time
# zones, both with SOURCE_DATE_EPOCH from that commit, and checks that the
# packages are identical to the byte; when they differ, diffoscope shows how.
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

first=$work/first/out second=$work/second/elsewhere/out
status=0
for deb in "$first"/*.deb; do
    name=${deb##*/}
    sha256sum "$deb" "$second/$name" | sed "s|$work/||"
    if ! cmp -s "$deb" "$second/$name"; then
        echo "FAULT: $name differs between the two builds:"
        diffoscope --no-progress "$deb" "$second/$name" || true
        status=1
    fi
done
if ((status == 0)); then
    echo "The packages of $commit are reproducible: both builds gave the same bytes."
fi
exit "$status"
