#!/usr/bin/env bash
# Builds everything as Release into build-release/ with every warning an
# error, since optimised builds warn where the everyday build does not, and
# runs every test but the packaging ones on that build.
set -euo pipefail
cd "$(dirname "$0")/.."
PELLMORA_PACKAGES="libgtest-dev qt6-base-private-dev xvfb xauth x11-xserver-utils xdotool xclip dbus at-spi2-core python3-gi gir1.2-atspi-2.0 locales"
source scripts/setup.sh

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLMORA_TESTS=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-release --parallel
QT_QPA_PLATFORM=offscreen ctest --test-dir build-release --output-on-failure --parallel "$(nproc)" \
    --label-exclude packaging
