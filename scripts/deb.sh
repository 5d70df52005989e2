#!/usr/bin/env bash
# Builds the Debian packages of this tree with dpkg-buildpackage, versioned
# for the Debian release it runs on, into OUT:
#   scripts/deb.sh [--check] OUT [DPKG-BUILDPACKAGE OPTION...]
#   e.g. scripts/deb.sh --check build-deb --host-arch arm64
#   --check  then the checks of tests/packaging/deb_check.sh on them
#            (lintian --pedantic, control, layout, icons, hardening, debug
#            symbols, a start), as the everyday build's tests make them
#   scripts/deb.sh --stage OUT
#            only the copy, with the release's version, for a build by
#            another tool (scripts/reprotest.sh); prints its folder
#   scripts/deb.sh --source OUT
#            the source package instead (dpkg-buildpackage -S): the .dsc,
#            the orig tarball of the copy without debian/ and the
#            debian.tar.xz (scripts/source-package.sh builds it in clean
#            roots)
# The tree's files (those git tracks and the new ones it does not ignore, as
# they are now; all of them without git) are copied to OUT/pellmora-VERSION/
# and built there, so the checkout gets no build files and no changed
# changelog. Its top entry's version gets the release's suffix there,
# ~debNNu1 (1.0.0.0-1~deb12u1 on Debian 12, ~deb13u1 on Debian 13): one
# version per release, Debian 13's above Debian 12's, both below the next
# version's plain -1, as backports' ~bpo does. The entry keeps its date, the
# packages' one time (SOURCE_DATE_EPOCH).
# DEB_BUILD_OPTIONS and DEB_BUILD_PROFILES are dpkg-buildpackage's
# (nocheck, parallel=N); the suite runs through dh_auto_test unless nocheck.
# As root, what the build needs is installed first (apt-get build-dep).
set -euo pipefail
check=0 stage=0 sources=0
[[ ${1:-} == --check ]] && { check=1; shift; }
[[ ${1:-} == --stage ]] && { stage=1; shift; }
[[ ${1:-} == --source ]] && { sources=1; shift; }
(($# >= 1)) || { echo "usage: scripts/deb.sh [--check] OUT [DPKG-BUILDPACKAGE OPTION...]" >&2; exit 2; }
cd "$(dirname "$0")/.."
tree=$PWD
out=$(mkdir -p "$1" && cd "$1" && pwd)
shift

# The release's major number, from /etc/os-release, else debian_version.
release=$(. /etc/os-release && echo "${VERSION_ID:-}")
[[ -n $release ]] || release=$(cut -d . -f 1 /etc/debian_version)
[[ $release =~ ^[0-9]+$ ]] || { echo "scripts/deb.sh: not a Debian release with a number: $release" >&2; exit 1; }
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

version=$(dpkg-parsechangelog -S Version)
source=$out/pellmora-${version%-*}
rm -rf "$source"
mkdir -p "$source"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
        [[ -e $file ]] && printf '%s\0' "$file"
    done | tar --null -T - -c | tar -x -C "$source"
else
    tar --exclude='./build*' --exclude='./obj-*' -c . | tar -x -C "$source"
fi
sed -i "1s/^pellmora (\([^)]*\)) [^;]*;/pellmora (\1~deb${release}u1) ${codename:-unstable};/" "$source/debian/changelog"
((stage)) && { echo "$source"; exit; }
if ((sources)); then
    # 3.0 (quilt) takes the upstream files from an orig tarball, which no
    # Debian tool makes from a tree: the copy without debian/, packed the
    # same way each time (the changelog entry's time, names sorted, no
    # owners).
    orig=$out/pellmora_${version%-*}.orig.tar.xz
    epoch=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Timestamp)
    tar -C "$out" --exclude="${source##*/}/debian" --sort=name --mtime="@$epoch" --clamp-mtime \
        --owner=0 --group=0 --numeric-owner --format=gnu -c "${source##*/}" | xz -9 -T1 >"$orig"
    (cd "$source" && dpkg-buildpackage -us -uc -S -d "$@")
    rm -rf "$source"
    ls -l "$out"/pellmora_"${version%-*}"*
    exit
fi

cd "$source"
args=("$@") host=()
for ((i = 0; i < ${#args[@]}; i++)); do
    [[ ${args[i]} == --host-arch ]] && host=(--host-architecture "${args[i + 1]}")
    [[ ${args[i]} == --host-arch=* ]] && host=(--host-architecture "${args[i]#*=}")
done
if ((EUID == 0)) && ! dpkg-checkbuilddeps "${host[@]/--host-architecture/-a}" >/dev/null 2>&1; then
    profiles=()
    [[ -n ${DEB_BUILD_PROFILES:-} ]] && profiles=(-P "${DEB_BUILD_PROFILES// /,}")
    echo "Installing the build dependencies (apt-get build-dep ${host[*]} ${profiles[*]} ./)"
    DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends "${host[@]}" "${profiles[@]}" ./ >"$out/build-dep.log" 2>&1 ||
        { tail -n 40 "$out/build-dep.log" >&2; exit 1; }
fi
dpkg-buildpackage -us -uc -b "$@"
cd "$out"
rm -rf "$source"
version=${version}~deb${release}u1
arch=$(dpkg-architecture "${host[@]/--host-architecture/-a}" -qDEB_HOST_ARCH 2>/dev/null)
for deb in "$out"/pellmora*_"${version}_$arch".deb; do
    printf '%-60s %6s\n' "${deb##*/}" "$(du -h --apparent-size "$deb" | cut -f 1)"
done
echo "Depends: $(dpkg-deb -f "$out/pellmora_${version}_$arch.deb" Depends)"
if ((check)); then
    rm -rf "$out/root" "$out/dbgsym"
    dpkg-deb -x "$out/pellmora_${version}_$arch.deb" "$out/root"
    dpkg-deb -x "$out/pellmora-dbgsym_${version}_$arch.deb" "$out/dbgsym"
    upstream=$(sed -n 's/^project(pellmora VERSION \([^ ]*\) .*/\1/p' "$tree/CMakeLists.txt")
    app_id=$(sed -n 's/^set(PELLMORA_APP_ID \(.*\))$/\1/p' "$tree/CMakeLists.txt")
    status=0
    for aspect in lintian control layout icons hardening debug starts; do
        printf '\n== The packages: %s\n' "$aspect"
        DEB_HOST_ARCH=$arch "$tree/tests/packaging/deb_check.sh" "$aspect" "$out" "$upstream" "$app_id" || status=1
    done
    exit "$status"
fi
