#!/usr/bin/env bash
# Checks with Debian's reprotest that the Debian packages of the last commit
# build to the same bytes however the build's surroundings vary: reprotest
# builds them twice (dpkg-buildpackage, without the suite), the second time
# in another folder, time zone, umask, locale, home and at another time
# (faketime), and compares; diffoscope shows any difference, and the
# packages of both builds are kept in OUT (default build-reprotest/). The
# tree it builds is the commit's files from git archive, without git (as a
# source tarball has them), with the release's version (scripts/deb.sh
# --stage).
#   scripts/reprotest.sh [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh deb reprotest
out=${1:-build-reprotest}
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-reprotest.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir "$work/archive"
git archive HEAD | tar -x -C "$work/archive"
source=$("$work/archive/scripts/deb.sh" --stage "$work/staged")
# As the release's build does but the suite, which the other scripts run.
reprotest --vary=-all,+build_path,+time,+timezone,+umask,+locales,+home \
    --store-dir "$out/results" \
    -c "DEB_BUILD_OPTIONS='nocheck parallel=$CMAKE_BUILD_PARALLEL_LEVEL' dpkg-buildpackage -us -uc -b -Pnocheck" \
    "$source" '../*.deb' -- null
