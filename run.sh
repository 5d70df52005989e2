#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window.
set -euo pipefail
cd "$(dirname "$0")"

# Without a display Qt can only abort, after all the installing and
# building; say so first. A platform chosen by hand (QT_QPA_PLATFORM) is
# left to Qt.
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
    cat >&2 <<'MESSAGE'
Pellmora shows a window, so it needs a desktop session (X11 or Wayland),
and this shell has none: neither DISPLAY nor WAYLAND_DISPLAY is set.
- Run ./run.sh from a terminal inside your desktop session, or over
  "ssh -X" from one.
- Or give it a virtual display (the window opens where nobody sees it):
      apt-get install xvfb xauth     (as root)
      xvfb-run ./run.sh
MESSAGE
    exit 1
fi

source scripts/setup.sh
cmake --preset program >/dev/null
cmake --build --preset program
exec build-program/app/pellmora
