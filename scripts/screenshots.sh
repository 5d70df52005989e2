#!/usr/bin/env bash
# Re-makes the README's screenshots from the real program under Xvfb: the
# window with 25 °C and with 77 °F, as screenshot-de.png and screenshot-en.png.
#   scripts/screenshots.sh [DIR [PROGRAM]]   (default docs/ and build/app/pellmora)
# Needs the program built and the packages xvfb, xdotool and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs}
program=${2:-build/app/pellmora}
mkdir -p "$out"
xvfb-run -a -s '-screen 0 640x400x24' bash -c '
    set -euo pipefail
    out=$1 program=$2
    "$program" & pid=$!
    window=$(xdotool search --sync --onlyvisible --name "^NTC  Pellmora$" | head -n 1)
    xdotool windowfocus --sync "$window"
    xdotool key ctrl+a
    xdotool type 25
    xdotool key Tab Tab space
    sleep 0.5
    import -window "$window" "$out/screenshot-de.png"
    # The Fahrenheit mark, below the menu bar: the box turns into 77 °F.
    menu=$(( $(xdotool getwindowgeometry --shell "$window" | sed -n "s/^HEIGHT=//p") - 200 ))
    xdotool mousemove --window "$window" 232 $((96 + menu)) click 1
    xdotool key shift+Tab space
    sleep 0.5
    import -window "$window" "$out/screenshot-en.png"
    kill "$pid"' bash "$out" "$program"
