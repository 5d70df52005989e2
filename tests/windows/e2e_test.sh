#!/usr/bin/env bash
# The deployed pellmora.exe under Wine on an X display (run under xvfb-run):
# it opens its window, calculates 25 °C as 2021 ohms, and ends with exit
# code 0 on Alt+P, B.
#   e2e_test.sh STATE_DIR PROGRAM.exe LAUNCH.exe
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
state=$1 program=$2 launch=$3
use_prefix "$state/prefix-display"
exit_file=$(mktemp)

start_windows "$launch" "\"$(windows_path "$program")\"" "$exit_file"
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wineserver -k 2>/dev/null || true; rm -f "$exit_file"' EXIT

window=$(pellmora_window)
[[ -n $window ]] || fail "no window"
xdotool windowfocus --sync "$window"
# The focus starts in the temperature box; Tab, Tab reaches the button.
xdotool type --delay 20 '25'
xdotool key --delay 50 Tab Tab space
# Shift+Tab selects the result box's text; Wine hands the copy on to X.
xdotool key --delay 100 shift+Tab ctrl+c
result=
for _ in $(seq 50); do
    result=$(xclip -o -selection clipboard 2>/dev/null || true)
    [[ -n $result ]] && break
    sleep 0.1
done
[[ $result == 2021 ]] || fail "result box shows '$result', not 2021"
echo "25 °C gives $result ohms"

xdotool key --delay 200 alt+p b
code=$(wait_for_exit "$pid" "$exit_file")
[[ $code -eq 0 ]] || fail "program ended with exit code $code"
echo "program ended on Alt+P, B"
