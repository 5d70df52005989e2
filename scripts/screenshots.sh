#!/usr/bin/env bash
# Re-makes the README's screenshots from the real program under Xvfb.
# Needs a build in build/ and the packages xvfb, xdotool and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
xvfb-run -a -s '-screen 0 640x400x24' bash -c '
    set -euo pipefail
    build/app/pellmora & pid=$!
    window=$(xdotool search --sync --onlyvisible --name "^NTC  Pellmora$" | head -n 1)
    xdotool windowfocus --sync "$window"
    xdotool key ctrl+a
    xdotool type 25
    xdotool key Tab Tab space
    sleep 0.5
    import -window "$window" docs/screenshot-de.png
    # The Fahrenheit mark, below the menu bar: the box turns into 77 °F.
    menu=$(( $(xdotool getwindowgeometry --shell "$window" | sed -n "s/^HEIGHT=//p") - 200 ))
    xdotool mousemove --window "$window" 232 $((96 + menu)) click 1
    xdotool key shift+Tab space
    sleep 0.5
    import -window "$window" docs/screenshot-en.png
    kill "$pid"'
