#!/usr/bin/env bash
# Builds the libFuzzer target for TextToValue with clang and runs it for a
# bounded time; any finding fails the script and leaves its input in
# build-fuzz/ for tests/fuzz/corpus/.
#   FUZZ_SECONDS  how long to fuzz (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
# llvm: the symbolizer that names the functions in a finding's stack.
PELLMORA_PACKAGES="clang libclang-rt-dev llvm"
source scripts/setup.sh

out=build-fuzz
mkdir -p "$out/corpus"
# The target needs only the text conversions and the error type.
clang++ -std=c++20 -O1 -g -Iarithmetic/include -Itests/support/include \
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Werror \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -ffp-contract=off \
    arithmetic/text.cpp arithmetic/error.cpp tests/support/reference.cpp tests/fuzz/text_fuzz.cpp \
    -o "$out/text_fuzz"

# New inputs go to build-fuzz/corpus; the seeds are only read.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$out/text_fuzz" "$out/corpus" tests/fuzz/corpus \
    -dict=tests/fuzz/text.dict -max_len=2048 -timeout=10 -rss_limit_mb=2048 \
    -max_total_time="${FUZZ_SECONDS:-60}" -print_final_stats=1 -artifact_prefix="$out/"
