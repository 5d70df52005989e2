#!/usr/bin/env bash
# Cross-builds Pellmora for 64-bit ARM Linux (Debian's arm64, as on a
# Raspberry Pi-class board) for one Debian suite, runs its suite under
# emulation, and installs and runs its packages on an arm64 Debian.
#
#   scripts/arm64.sh SUITE [--packages]   e.g. scripts/arm64.sh bookworm
#   --packages  only the program and its packages: no suite, no install
#               (scripts/reproducible.sh builds so)
#
# Needs root. Each step runs in a fresh copy of a Debian root of SUITE
# (scripts/debian-root.sh), so that the machine's own packages stay as they
# are, with this checkout bound in at its own path:
#   1. In a root of the machine's architecture, it adds the arm64
#      architecture, installs Debian's cross toolchain and what the package
#      build needs for arm64 (apt-get build-dep --host-architecture arm64
#      ./) and cross-builds the Debian packages with dpkg-buildpackage
#      --host-arch arm64 (scripts/deb.sh) into build-arm64-SUITE/: Debian's
#      flags for arm64, the whole suite under emulation through dh_auto_test
#      (CTest), pellmora_<version>_arm64.deb and its -dbgsym, which are
#      then checked as the amd64 ones are (lintian --pedantic, ...).
#   2. In an arm64 root, it installs both packages with apt, starts the
#      installed program on Xvfb (25 °C gives 2021 ohms; Alt+P, B ends it)
#      and takes its window's screenshots on a light and a dark desktop.
#   3. In the first root again, the same screenshots of the program built
#      for the machine (the look preset); each pixel must be the same. The
#      shots, and an image of each difference, stay in
#      build-arm64-SUITE/look/.
# The machine runs the arm64 programs through user-mode emulation:
# qemu-user-static's binfmt_misc format, registered when it is not yet
# (debian_emulate in scripts/debian-root.sh).
#
# The packages' time stamps are their changelog entry's, as
# dpkg-buildpackage has it, so that one commit packs to the same bytes in
# any folder. CMAKE_BUILD_PARALLEL_LEVEL (dpkg-buildpackage's parallel=N)
# and CTEST_PARALLEL_LEVEL, when set, are the roots' too (else every
# processor).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$PWD
arch=arm64

# Debian 13 builds for arm64 with pointer authentication, which qemu
# emulates with the architecture's own cipher unless told otherwise; with
# Debian 12's qemu, which may be the one that runs arm64 programs here, the
# arm64 root's programs take about four times as long then. Any signature
# serves the programs alike. Read by each emulator from its environment (the
# arm64 test preset sets it for the suite).
export QEMU_CPU=max,pauth-impdef=on

usage() {
    echo "usage: scripts/arm64.sh SUITE [--packages]" >&2
    exit 2
}
step() { printf '\n== %s\n' "$*"; }

# Step 1, inside the root: the packages into BUILD, with the suite under
# emulation unless only the PACKAGES (1) are asked for.
cross_build() {
    local build=$1 packages=$2
    dpkg --print-foreign-architectures | grep -qx "$arch" || dpkg --add-architecture "$arch"
    source scripts/packages.sh
    # The build machine's tools that the suite runs, before apt-get build-dep
    # picks arm64 ones of the Multi-Arch: foreign tools.
    local -a purposes=(deb arm64 packaging)
    ((packages)) || purposes+=(tests x11 window-managers screen-reader wayland)
    pellmora_install "${purposes[@]}"
    local what=Pellmora options="parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
    if ((packages)); then
        options+=" nocheck"
        export DEB_BUILD_PROFILES=nocheck
    else
        what+=", its tests under emulation (qemu-user)"
    fi
    step "Cross-building $what and its packages for $arch into ${build#"$root"/}/"
    DEB_BUILD_OPTIONS=$options scripts/deb.sh --check "$build" --host-arch "$arch"
}

# Step 2, inside the arm64 root: the packages in BUILD installed and run.
# One apt run installs them with the X server and tools the run and the
# screenshots need: each run's triggers (the dynamic linker's, fontconfig's,
# the manual's index) take long under emulation.
installed() {
    local build=$1 deb tools
    deb=$(compgen -G "$build/pellmora_*_$arch.deb")
    step "Installing ${deb##*/} and its debug symbols with apt"
    source scripts/packages.sh
    tools=$(pellmora_packages x11 look)
    # shellcheck disable=SC2086 # one package a word
    pellmora_install_missing "$deb" "${deb/pellmora_/pellmora-dbgsym_}" $tools
    dpkg-query -W -f='${Package} ${Version} ${Architecture}\n' pellmora pellmora-dbgsym
    step "The installed program on Xvfb"
    xvfb-run -a tests/e2e/exit_test.sh /usr/bin/pellmora
    scripts/look.sh --shots "$build/look/$arch" /usr/bin/pellmora
}

# Step 3, inside the first root: the same shots of the program built for
# the machine's architecture HERE (the look preset, in BUILD/look/program),
# into BUILD/look/HERE, and both compared.
reference() {
    local build=$1 here=$2 program=$1/look/program
    source scripts/setup.sh look x11
    cmake --preset look -B "$program" >/dev/null
    cmake --build "$program" >/dev/null
    scripts/look.sh --shots "$build/look/$here" "$program/app/pellmora"
    scripts/look.sh --compare "$build/look/$here" "$build/look/$arch" "$build/look"
}

case ${1:-} in
--cross-build) cross_build "$2" "$3"; exit ;;
--installed) installed "$2"; exit ;;
--reference) reference "$2" "$3"; exit ;;
'' | -*) usage ;;
esac
suite=$1
packages=0
case ${2:-} in
--packages) packages=1 ;;
'') ;;
*) usage ;;
esac
((EUID == 0)) || { echo "scripts/arm64.sh makes Debian roots, which needs root" >&2; exit 1; }
build=$root/build-arm64-$suite

source scripts/packages.sh
source scripts/debian-root.sh
# What the roots' runs are given of this shell's environment. The
# packages' one time is their changelog entry's (dpkg-buildpackage's
# SOURCE_DATE_EPOCH); the root has the checkout without git.
passed=(QEMU_CPU="$QEMU_CPU")
for variable in TZ CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL; do
    [[ -n ${!variable:-} ]] && passed+=("$variable=${!variable}")
done

debian_emulate "$arch"
in_debian_root --bind "$root:$root" "$(debian_root "$suite")" \
    env "${passed[@]}" "$root/scripts/arm64.sh" --cross-build "$build" "$packages"

if ((!packages)); then
    in_debian_root --bind "$root:$root" "$(debian_root "$suite" "$arch")" \
        env "${passed[@]}" "$root/scripts/arm64.sh" --installed "$build"
    here=$(dpkg --print-architecture)
    step "The window of the program built for $here, to compare with"
    in_debian_root --bind "$root:$root" "$(debian_root "$suite")" \
        env "${passed[@]}" "$root/scripts/arm64.sh" --reference "$build" "$here"
fi

deb=$(compgen -G "$build/pellmora_*_$arch.deb")
step "Pellmora $(dpkg-deb -f "$deb" Version) for Debian $suite on $arch"
for deb in "$build"/pellmora*_"$arch".deb; do
    printf '%-60s %6s\n' "${deb#"$root"/}" "$(du -h --apparent-size "$deb" | cut -f 1)"
done
dpkg-deb -f "$(compgen -G "$build/pellmora_*_$arch.deb")" Depends
