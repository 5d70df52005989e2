#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs every test but
# the packaging ones; any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
PELLMORA_PACKAGES="libgtest-dev qt6-base-private-dev xvfb xauth x11-xserver-utils xdotool xclip dbus at-spi2-core python3-gi gir1.2-atspi-2.0 locales"
source scripts/setup.sh

flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLMORA_TESTS=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build build-sanitize --parallel

# Only what outlives the program inside system libraries is suppressed; see
# the file for why each entry is there.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" \
    --label-exclude packaging
