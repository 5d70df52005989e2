#!/usr/bin/env bash
# Builds the Debian packages of the last commit (scripts/deb.sh,
# dpkg-buildpackage without the suite) in four folders, one after the other,
# and checks that they give the same bytes; when two differ, diffoscope
# shows how:
#   first/pellmora           a clone; umask 022, UTC
#   second/ODD/checkout      a clone in a folder whose name has a space, a
#                            non-ASCII letter, a comma and @; umask 002,
#                            Pacific/Chatham
#   third/pellmora, fourth/ODD/checkout
#                            the commit's files without git (as a source
#                            tarball has them), likewise
# All four carry one time, that of the changelog's entry (dpkg-buildpackage's
# SOURCE_DATE_EPOCH), with git or without: the four must give the same
# bytes, and the packages carry no other time.
#
# Then the Windows program (with its debug information), its zip and its
# installer, built by scripts/windows.sh in the first two clones, and once in
# the third folder, whose program and zip must carry the release day (the
# build's time without git, cmake/sourcedate.cmake); with
# PELLMORA_REPRODUCIBLE_WINDOWS=0, only the Debian packages. With
# PELLMORA_REPRODUCIBLE_ARM64=SUITE (as root), the arm64 packages for that
# Debian suite too, built by scripts/arm64.sh likewise: in the first two
# clones, and in the third folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh reproducible deb
unset SOURCE_DATE_EPOCH

commit=$(git rev-parse HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
odd="Ordner näme, @pellmora"
windows=${PELLMORA_REPRODUCIBLE_WINDOWS:-1}
arm64=${PELLMORA_REPRODUCIBLE_ARM64:-}

# checkout FOLDER git|files: the commit in FOLDER, as a clone or as its files
# alone.
checkout() {
    if [[ $2 == git ]]; then
        git clone -q --no-local . "$1"
        git -C "$1" checkout -q --detach "$commit"
    else
        mkdir -p "$1"
        git archive "$commit" | tar -x -C "$1"
    fi
}

# debian FOLDER UMASK TZ: builds the packages in FOLDER into FOLDER/../out.
debian() {
    local folder=$1 log=$1/../deb.log
    if ! (cd "$folder" && umask "$2" && export TZ=$3 DEB_BUILD_OPTIONS="nocheck parallel=$CMAKE_BUILD_PARALLEL_LEVEL" DEB_BUILD_PROFILES=nocheck &&
        scripts/deb.sh "$folder/../out") >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "FAULT: the Debian build in ${folder#"$work"/} failed"
        return 1
    fi
}

# windows FOLDER UMASK TZ: the Windows program, its zip and its installer,
# built in FOLDER (without the Wine suite, which scripts/windows.sh runs on
# its own).
windows() {
    local folder=$1 log=$1/../windows.log
    if ! (cd "$folder" && umask "$2" && TZ=$3 scripts/windows.sh --artifacts) >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "FAULT: the Windows build in ${folder#"$work"/} failed"
        return 1
    fi
}

# arm64 FOLDER UMASK TZ: the arm64 packages of the suite, built in FOLDER
# (without the suite under emulation, which scripts/arm64.sh runs on its
# own).
arm64() {
    local folder=$1 log=$1/../arm64.log
    if ! (cd "$folder" && umask "$2" && TZ=$3 scripts/arm64.sh "$arm64" --packages) >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "FAULT: the arm64 build in ${folder#"$work"/} failed"
        return 1
    fi
}

first=$work/first/pellmora second=$work/second/$odd/checkout
third=$work/third/pellmora fourth=$work/fourth/$odd/checkout
checkout "$first" git
checkout "$second" git
checkout "$third" files
checkout "$fourth" files
debian "$first" 022 UTC
debian "$second" 002 Pacific/Chatham
debian "$third" 022 UTC
debian "$fourth" 002 Pacific/Chatham
if ((windows)); then
    windows "$first" 022 UTC
    windows "$second" 002 Pacific/Chatham
    windows "$third" 022 UTC
fi
if [[ -n $arm64 ]]; then
    arm64 "$first" 022 UTC
    arm64 "$second" 002 Pacific/Chatham
    arm64 "$third" 022 UTC
fi

status=0
# compare FIRST_DIR SECOND_DIR PATTERN...: each file under the first folder
# that a pattern names against the same under the second.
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
# only_time WHAT TIME LISTING: each time in LISTING (one a line) is TIME.
only_time() {
    local others
    if [[ -z $3 ]]; then
        echo "FAULT: no time read from $1"
        status=1
        return
    fi
    others=$(grep -vxF "$2" <<<"$3" | sort -u | paste -s -d ',') || true
    if [[ -n $others ]]; then
        echo "FAULT: $1 carries times besides $2: $others"
        status=1
    else
        echo "$1: every time is $2 UTC"
    fi
}

# deb_times DEB: the times a package carries, of its members and of the
# files in them, one a line.
deb_times() {
    TZ=UTC ar tv "$1" | awk '{ print $4, $5, $6, $7 }' | TZ=UTC xargs -I{} date -d {} '+%F %T'
    local part
    for part in --ctrl-tarfile --fsys-tarfile; do
        dpkg-deb "$part" "$1" | TZ=UTC tar -tv --full-time | awk '{ print $4, $5 }'
    done
}

compare "$work/first/out" "$work/second/$odd/out" '*.deb'
compare "$work/first/out" "$work/third/out" '*.deb'
compare "$work/first/out" "$work/fourth/$odd/out" '*.deb'
entry=$(cd "$first" && TZ=UTC date -d "@$(dpkg-parsechangelog -S Timestamp)" '+%F %T')
for deb in "$work"/first/out/*.deb; do
    only_time "${deb##*/}" "$entry" "$(deb_times "$deb")"
done
release=$(cd "$third" && TZ=UTC date -d "@$(cmake -P cmake/sourcedate.cmake)" '+%F %T')
if ((windows)); then
    compare "$first/build-windows" "$second/build-windows" \
        deploy/pellmora.exe pellmora.exe.debug 'pellmora-*-win64.zip' 'pellmora-*-win64.exe'
    only_time "pellmora.exe built without git" "$release" "$(TZ=UTC x86_64-w64-mingw32-objdump -p \
        "$third/build-windows/deploy/pellmora.exe" | sed -n 's/^Time\/Date[[:space:]]*//p' | TZ=UTC xargs -I{} date -d {} '+%F %T')"
    only_time "the zip built without git" "$release" "$(TZ=UTC zipinfo -T "$third"/build-windows/pellmora-*-win64.zip |
        awk '$7 ~ /^[0-9]+\.[0-9]+$/ { print substr($7, 1, 4) "-" substr($7, 5, 2) "-" substr($7, 7, 2) " " substr($7, 10, 2) ":" substr($7, 12, 2) ":" substr($7, 14, 2) }')"
fi
if [[ -n $arm64 ]]; then
    compare "$first/build-arm64-$arm64" "$second/build-arm64-$arm64" '*_arm64.deb'
    compare "$first/build-arm64-$arm64" "$third/build-arm64-$arm64" '*_arm64.deb'
    for deb in "$first/build-arm64-$arm64"/*_arm64.deb; do
        only_time "${deb##*/} for $arm64" "$entry" "$(deb_times "$deb")"
    done
fi
if ((status == 0)); then
    what=packages
    [[ -n $arm64 ]] && what+=" (arm64 for $arm64 too)"
    ((windows)) && what+=" and Windows artifacts"
    echo "The $what of $commit are reproducible: the builds gave the same bytes, each with its one time."
fi
exit "$status"
