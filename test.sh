#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh tests x11 window-managers screen-reader desktops wayland packaging style
pellmora_workflow default build
