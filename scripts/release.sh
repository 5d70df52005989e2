#!/usr/bin/env bash
# Builds everything as Release into build-release/ with every warning an
# error, since optimised builds warn where the everyday build does not, with
# CMake's Unix Makefiles, as plain CMake builds; runs every test but the
# packaging ones on that build. Then packs the tree as Debian packs it:
# dpkg-buildpackage (scripts/deb.sh) into build-release/deb/, with the suite
# once more through dh_auto_test, and checks the packages (lintian
# --pedantic and the packaging tests' checks).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh tests x11 window-managers screen-reader desktops wayland packaging
pellmora_workflow release build-release
DEB_BUILD_OPTIONS="parallel=$CMAKE_BUILD_PARALLEL_LEVEL" scripts/deb.sh --check build-release/deb
