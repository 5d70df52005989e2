#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs every test but
# the packaging ones; any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh tests x11 screen-reader
pellmora_workflow sanitize build-sanitize
