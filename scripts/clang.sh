#!/usr/bin/env bash
# Builds the whole tree (program, tests, benchmarks and the artwork
# generator) with the release's own clang into build-clang/, as Release
# with every warning an error, and runs every test but the packaging ones
# (the package is built with GCC) on that build.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh clang tests x11 screen-reader bench
echo "$(clang++ --version | head -n 1); Qt $(dpkg-query -W -f='${Version}' qt6-base-dev); $(cmake --version | head -n 1)"
pellmora_workflow clang build-clang
