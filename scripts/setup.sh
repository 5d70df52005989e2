# shellcheck shell=bash
# Sourced by run.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds into build/.
#   PELLMORA_PACKAGES  packages wanted besides the build's own

# Besides the build's tools: Qt's Wayland platform, for sessions without X,
# Qt's own translations, the window's face in all four styles (the core
# package has no oblique ones), and fontconfig's header, for its set-up begun
# before Qt's.
pellmora_build_packages=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-wayland qt6-translations-l10n libgl-dev
    fonts-dejavu-core fonts-dejavu-extra libfontconfig-dev)

source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

# Debian's own build flags with every hardening feature, passed in as a
# Debian package build passes them (debhelper too folds CPPFLAGS into the
# compiler flags, which CMake would not read). build/ is what the README packs
# and the packaging tests check, so it is built with them. Debian 12's dpkg
# does not know stack clash protection yet (Debian 13's gives it): there the
# flag is added by hand. Its branch protection (-fcf-protection) is not: its C
# library's start files carry no CET marking, so no program linked there can.
pellmora_build_packages+=(dpkg-dev)
# Packing build/ (the README's install) reads the program's libraries with
# file and dpkg-shlibdeps, for the package's dependencies.
pellmora_build_packages+=(file)
pellmora_debian_flags() {
    local -x DEB_BUILD_MAINT_OPTIONS=hardening=+all
    local compile
    compile="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    if ! dpkg-buildflags --query-features hardening | grep -qx 'Feature: stackclash'; then
        compile+=" -fstack-clash-protection"
    fi
    printf '%s\n' "-DCMAKE_CXX_FLAGS=$compile" "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
}

# The build's time stamps (Qt's resource compiler records one per embedded
# file, the package one per file) come from the last commit, as Debian's come
# from its changelog, so that a build of one commit always gives the same bytes.
pellmora_build() {
    local build_type=$1
    shift
    if [[ -z ${SOURCE_DATE_EPOCH:-} ]] && git rev-parse --git-dir >/dev/null 2>&1; then
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
        export SOURCE_DATE_EPOCH
    fi
    local -a flags
    mapfile -t flags < <(pellmora_debian_flags)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${flags[@]}" "$@" >/dev/null
    cmake --build build --parallel
}

# shellcheck disable=SC2086 # PELLMORA_PACKAGES is a list, split on purpose
pellmora_install_missing "${pellmora_build_packages[@]}" ${PELLMORA_PACKAGES:-}
