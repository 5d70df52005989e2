#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
PELLMORA_PACKAGES="libgtest-dev qt6-base-private-dev qt6-gtk-platformtheme qt6ct xvfb xauth x11-xserver-utils x11-utils openbox metacity xdotool xclip dbus at-spi2-core python3-gi gir1.2-atspi-2.0 locales weston imagemagick librsvg2-bin desktop-file-utils appstream lintian dpkg-dev devscripts gdb file binutils binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64"
source scripts/setup.sh
pellmora_build RelWithDebInfo -DPELLMORA_TESTS=ON
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$(nproc)"
