# shellcheck shell=bash
# Sourced by run.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds into build/.
#   PELLMORA_PACKAGES  packages wanted besides the build's own

# Besides the build's tools: Qt's Wayland platform, for sessions without X,
# Qt's own translations, and the window's face in all four styles (the core
# package has no oblique ones).
pellmora_build_packages=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-wayland qt6-translations-l10n libgl-dev
    fonts-dejavu-core fonts-dejavu-extra)

source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

pellmora_build() {
    local build_type=$1
    shift
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "$@" >/dev/null
    cmake --build build --parallel
}

# shellcheck disable=SC2086 # PELLMORA_PACKAGES is a list, split on purpose
pellmora_install_missing "${pellmora_build_packages[@]}" ${PELLMORA_PACKAGES:-}
