#!/usr/bin/env bash
# Builds the whole tree (program, tests, benchmarks and the artwork
# generator) with the release's own clang into build-clang/, as Release
# with every warning an error, and runs every test but the packaging ones
# (the package is built with GCC) on that build.
set -euo pipefail
cd "$(dirname "$0")/.."
PELLMORA_PACKAGES="clang libgtest-dev qt6-base-private-dev xvfb xauth xdotool xclip locales
    libbenchmark-dev libx11-dev libxdamage-dev libxtst-dev"
source scripts/setup.sh
cmake -S . -B build-clang -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DPELLMORA_TESTS=ON -DPELLMORA_BENCH=ON -DPELLMORA_ARTWORK=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
echo "$(clang++ --version | head -n 1); Qt $(dpkg-query -W -f='${Version}' qt6-base-dev); $(cmake --version | head -n 1)"
cmake --build build-clang --parallel
QT_QPA_PLATFORM=offscreen ctest --test-dir build-clang --output-on-failure --parallel "$(nproc)" \
    --label-exclude packaging
