#!/usr/bin/env bash
# Makes the Debian source package of this checkout's committed HEAD for one
# Debian suite and builds it as a build daemon would, in a clean root:
#   scripts/source-package.sh SUITE   e.g. scripts/source-package.sh trixie
# Needs root. Into build-source-SUITE/:
#   1. In a fresh root of SUITE (scripts/debian-root.sh) with a clone of
#      HEAD, scripts/deb.sh --source makes the .dsc, its orig tarball and
#      debian.tar.xz, with the suite's version; lintian --pedantic checks
#      the source package (errors and warnings fail).
#   2. In another fresh root, with nothing but the source package:
#      dpkg-source -x, apt-get build-dep and dpkg-buildpackage -b, the
#      suite through dh_auto_test unless DEB_BUILD_OPTIONS has nocheck.
# DEB_BUILD_OPTIONS (parallel=N, nocheck) and DEB_BUILD_PROFILES are passed
# on; CMAKE_BUILD_PARALLEL_LEVEL, when set, gives parallel=N.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
(($# == 1)) || { echo "usage: scripts/source-package.sh SUITE" >&2; exit 2; }
((EUID == 0)) || { echo "scripts/source-package.sh makes Debian roots, which needs root" >&2; exit 1; }
suite=$1
out=$PWD/build-source-$suite
rm -rf "$out"
mkdir -p "$out"
step() { printf '\n== %s\n' "$*"; }

options=${DEB_BUILD_OPTIONS:-}
[[ $options == *parallel=* ]] || options+=" parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
profiles=${DEB_BUILD_PROFILES:-}
# The nocheck option leaves out the suite's run, the profile what it needs.
[[ " $options " == *" nocheck "* && " $profiles " != *" nocheck "* ]] && profiles+=" nocheck"
profiles=${profiles# }

source scripts/debian-root.sh
root=$(debian_root "$suite")

step "The source package of HEAD for Debian $suite"
# shellcheck disable=SC2016 # expanded in the root
in_debian_root --clone . --bind "$out:/out" "$root" bash -c '
    set -euo pipefail
    source scripts/packages.sh
    # git for the tree'\''s own files only (scripts/deb.sh), lintian for the check.
    pellmora_install deb >/dev/null
    pellmora_install_missing git lintian >/dev/null
    scripts/deb.sh --source /out
    cd /out
    # The control file follows the current policy, which Debian 12'\''s
    # lintian, knowing older ones only, takes for a newer version than any.
    lintian --pedantic --fail-on error,warning --suppress-tags newer-standards-version pellmora_*.dsc'

step "Built from the source package alone in a clean Debian $suite root (${options# }${profiles:+; profiles $profiles})"
# shellcheck disable=SC2016 # expanded in the root
in_debian_root --bind "$out:/out" "$root" env DEB_BUILD_OPTIONS="${options# }" DEB_BUILD_PROFILES="$profiles" bash -c '
    set -euo pipefail
    export DEBIAN_FRONTEND=noninteractive
    profile=()
    [[ -n $DEB_BUILD_PROFILES ]] && profile=(-P "${DEB_BUILD_PROFILES// /,}")
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends dpkg-dev >/dev/null
    cd /tmp
    dpkg-source -x /out/pellmora_*.dsc pellmora
    cd pellmora
    apt-get build-dep -y -qq --no-install-recommends "${profile[@]}" ./ >/tmp/build-dep.log 2>&1 ||
        { tail -n 40 /tmp/build-dep.log >&2; exit 1; }
    dpkg-buildpackage -us -uc -b
    mkdir -p /out/binary
    cp ../*.deb ../*.buildinfo ../*.changes /out/binary/'
step "Pellmora's source package for Debian $suite and the packages built from it"
(cd "$out" && ls -l ./*.dsc ./*.tar.* binary/*.deb)
