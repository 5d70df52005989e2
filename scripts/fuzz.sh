#!/usr/bin/env bash
# Builds the libFuzzer target of the text reading with clang into
# build-fuzz/ and runs it for a bounded time; any finding fails the script
# and leaves its input in build-fuzz/ for tests/fuzz/corpus/.
#   FUZZ_SECONDS  how long to fuzz (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh fuzz tests
pellmora_workflow fuzz build-fuzz
# libFuzzer's own account of the run (CTest shows a test's output only when
# it fails).
grep -E '^(Done [0-9]+ runs|stat::)' build-fuzz/Testing/Temporary/LastTest.log || true
