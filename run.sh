#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
pellmora_build RelWithDebInfo -DPELLMORA_TESTS=OFF
exec build/app/pellmora
