#!/usr/bin/env bash
# The real program on a real X display: it opens its window, calculates
# from the keyboard (25 °C gives 2021 ohms, read back through the
# clipboard), and ends with exit status 0 on Alt+P, B.
# Usage: exit_test.sh PROGRAM   (run under xvfb-run)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=clipboard.sh
source "$(dirname "$0")/clipboard.sh"
program=$1

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^NTC  Pellmora$' | head -n 1)
xdotool windowfocus --sync "$window"
# The focus starts in the temperature box; the tab chain runs on to the
# resistance box and then the calculate button.
xdotool type --delay 20 '25'
xdotool key --delay 50 Tab Tab space
# Back to the resistance box, and its whole text to the clipboard.
xdotool key --delay 50 shift+Tab ctrl+a ctrl+c
shown=$(clipboard_text)
[[ $shown == 2021 ]] || { echo "the resistance box shows '$shown' for 25 °C, not '2021'" >&2; exit 1; }
echo "25 °C gives 2021 ohms"

xdotool key --delay 200 alt+p b
for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        status=$?
        trap - EXIT
        [[ $status -eq 0 ]] || { echo "program ended with status $status" >&2; exit 1; }
        echo "program ended on Alt+P, B"
        exit 0
    fi
    sleep 0.1
done
echo "program still running 10 s after Alt+P, B" >&2
exit 1
