#!/usr/bin/env bash
# Builds everything as Release into build-release/ with every warning an
# error, since optimised builds warn where the everyday build does not, with
# CMake's Unix Makefiles, as plain CMake builds; runs every test but the
# packaging ones on that build, and packs it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh tests x11 screen-reader
pellmora_workflow release build-release
