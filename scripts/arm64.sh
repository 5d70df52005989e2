#!/usr/bin/env bash
# Cross-builds Pellmora for 64-bit ARM Linux (Debian's arm64, as on a
# Raspberry Pi-class board) for one Debian suite, runs its suite under
# emulation, and installs and runs its packages on an arm64 Debian.
#
#   scripts/arm64.sh SUITE [--packages]   e.g. scripts/arm64.sh bookworm
#   --packages  only the program and its packages: no suite, no install
#
# Needs root. Each step runs in a fresh copy of a Debian root of SUITE
# (scripts/debian-root.sh), so that the machine's own packages stay as they
# are, with this checkout bound in at its own path:
#   1. In a root of the machine's architecture, it adds the arm64
#      architecture and installs Debian's cross toolchain
#      (crossbuild-essential-arm64), the arm64 Qt and test libraries
#      (multiarch :arm64 development packages), the machine's own Qt tools
#      and qemu-user; cross-builds the program and its tests into
#      build-arm64-SUITE/ with cmake/aarch64-linux-gnu.cmake and Debian's
#      build flags for arm64; runs the whole suite under emulation through
#      CTest; and packs there pellmora_<version>_arm64.deb and
#      pellmora-dbgsym_<version>_arm64.deb.
#   2. In an arm64 root, it installs both packages with apt, starts the
#      installed program on Xvfb (25 °C gives 2021 ohms; Alt+P, B ends it)
#      and takes its window's screenshots on a light and a dark desktop.
#   3. In the first root again, the same screenshots of the program built
#      for the machine (scripts/look.sh --shots); each pixel must be the
#      same. The shots, and an image of each difference, stay in
#      build-arm64-SUITE/look/.
# The machine runs the arm64 programs through user-mode emulation:
# qemu-user-static's binfmt_misc format, registered when it is not yet
# (debian_emulate in scripts/debian-root.sh).
#
# The build's time stamps come from SOURCE_DATE_EPOCH, or else from the last
# commit, so that one commit packs to the same bytes in any folder.
#
#   PELLMORA_ARM64_JOBS  parallel compile jobs and tests (default: every core)
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$PWD
jobs=${PELLMORA_ARM64_JOBS:-$(nproc)}
arch=arm64

# Debian 13 builds for arm64 with pointer authentication, which qemu
# emulates with the architecture's own cipher unless told otherwise; with
# Debian 12's qemu, which may be the one that runs arm64 programs here, the
# suite takes about four times as long then. Any signature serves the
# programs alike. Read by each emulator from its environment.
export QEMU_CPU=max,pauth-impdef=on

usage() {
    echo "usage: scripts/arm64.sh SUITE [--packages]" >&2
    exit 2
}
step() { printf '\n== %s\n' "$*"; }

if [[ -z ${SOURCE_DATE_EPOCH:-} ]] && command -v git >/dev/null && git rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
    export SOURCE_DATE_EPOCH
fi

# What the cross build needs besides the build's own packages (setup.sh):
# the cross toolchain and the arm64 libraries the program links; for the
# tests, the emulator, the arm64 libraries they link and load (Qt's Wayland
# platform and desktop themes are plugins, loaded by the arm64 programs),
# and the machine's tools that they run, as test.sh installs them.
cross_packages=(crossbuild-essential-arm64 qt6-base-dev:arm64 libgl-dev:arm64 libfontconfig-dev:arm64)
cross_test_packages=(qemu-user qt6-base-private-dev:arm64 libgtest-dev:arm64
    qt6-wayland:arm64 qt6-gtk-platformtheme:arm64 qt6ct:arm64
    xvfb xauth x11-xserver-utils xdotool xclip dbus at-spi2-core python3-gi gir1.2-atspi-2.0 locales weston
    imagemagick librsvg2-bin desktop-file-utils appstream lintian devscripts gdb binutils
    binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64)

# Step 1, inside the root: BUILD the build folder, TESTS ON or OFF.
cross_build() {
    local build=$1 tests=$2
    dpkg --print-foreign-architectures | grep -qx "$arch" || dpkg --add-architecture "$arch"
    [[ $tests == ON ]] && cross_packages+=("${cross_test_packages[@]}")
    # shellcheck disable=SC2034 # read by setup.sh
    PELLMORA_PACKAGES="${cross_packages[*]}"
    source scripts/setup.sh
    local -a flags
    mapfile -t flags < <(DEB_HOST_ARCH=$arch pellmora_debian_flags)

    local what=Pellmora
    [[ $tests == ON ]] && what+=" and its tests"
    step "Cross-building $what for $arch into ${build#"$root"/}/"
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" -DPELLMORA_TESTS="$tests" >/dev/null
    cmake --build "$build" --parallel "$jobs"
    if [[ $tests == ON ]]; then
        step "Testing under emulation (qemu-user): the whole suite"
        QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
    fi
    step "Packing"
    (umask 022 && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build" >/dev/null)
}

# Step 2, inside the arm64 root: the packages in BUILD installed and run.
# One apt run installs them with the X server and tools the run and the
# screenshots need: each run's triggers (the dynamic linker's, fontconfig's,
# the manual's index) take long under emulation.
installed() {
    local build=$1 version
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    step "Installing pellmora_${version}_$arch.deb and its debug symbols with apt"
    source scripts/packages.sh
    pellmora_install_missing "$build/pellmora_${version}_$arch.deb" "$build/pellmora-dbgsym_${version}_$arch.deb" \
        xvfb xauth xdotool xclip qt6ct imagemagick
    dpkg-query -W -f='${Package} ${Version} ${Architecture}\n' pellmora pellmora-dbgsym
    step "The installed program on Xvfb"
    xvfb-run -a tests/e2e/exit_test.sh /usr/bin/pellmora
    scripts/look.sh --shots "$build/look/$arch" /usr/bin/pellmora
}

# Step 3, inside the first root: the same shots of the program built for
# the machine's architecture HERE, into BUILD/look/HERE, and both compared.
reference() {
    local build=$1 program=$1/$2/program
    # shellcheck disable=SC2034 # read by setup.sh
    PELLMORA_PACKAGES="qt6ct xvfb xauth xdotool imagemagick"
    source scripts/setup.sh
    cmake -S . -B "$program" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLMORA_TESTS=OFF >/dev/null
    cmake --build "$program" --parallel "$jobs" --target pellmora >/dev/null
    scripts/look.sh --shots "$build/look/$2" "$program/app/pellmora"
    scripts/look.sh --compare "$build/look/$2" "$build/look/$arch" "$build/look"
}

case ${1:-} in
--cross-build) cross_build "$2" "$3"; exit ;;
--installed) installed "$2"; exit ;;
--reference) reference "$2" "$3"; exit ;;
'' | -*) usage ;;
esac
suite=$1
tests=ON
case ${2:-} in
--packages) tests=OFF ;;
'') ;;
*) usage ;;
esac
((EUID == 0)) || { echo "scripts/arm64.sh makes Debian roots, which needs root" >&2; exit 1; }
build=$root/build-arm64-$suite

source scripts/debian-root.sh
debian_emulate "$arch"
in_debian_root --bind "$root:$root" "$(debian_root "$suite")" \
    env PELLMORA_ARM64_JOBS="$jobs" QEMU_CPU="$QEMU_CPU" \
    ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"} ${TZ:+TZ="$TZ"} \
    "$root/scripts/arm64.sh" --cross-build "$build" "$tests"

if [[ $tests == ON ]]; then
    in_debian_root --bind "$root:$root" "$(debian_root "$suite" "$arch")" \
        env QEMU_CPU="$QEMU_CPU" "$root/scripts/arm64.sh" --installed "$build"
    here=$(dpkg --print-architecture)
    step "The window of the program built for $here, to compare with"
    in_debian_root --bind "$root:$root" "$(debian_root "$suite")" \
        env PELLMORA_ARM64_JOBS="$jobs" "$root/scripts/arm64.sh" --reference "$build" "$here"
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
step "Pellmora $version for Debian $suite on $arch"
for deb in "$build"/pellmora*_"${version}_$arch".deb; do
    printf '%-52s %6s\n' "${deb#"$root"/}" "$(du -h --apparent-size "$deb" | cut -f 1)"
done
dpkg-deb -f "$build/pellmora_${version}_$arch.deb" Depends
