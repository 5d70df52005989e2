#!/usr/bin/env bash
# The error box test on a real X display: at each Xft.dpi a desktop sets
# (at scale 1), and at each QT_SCALE_FACTOR (at 96 dots per inch).
# Usage: errorbox_x11_test.sh ERRORBOX_TEST
set -euo pipefail
test_program=$1

# One X server per setting. -noreset keeps the resources xrdb sets once its
# own connection closes.
run() {
    local dpi=$1 scale=$2
    xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
        bash -c 'echo "Xft.dpi: $0" | xrdb -nocpp -merge && exec "$1" --gtest_brief=1' "$dpi" "$test_program"
}

failed=0
for setting in "96 1" "120 1" "144 1" "192 1" "96 1.25" "96 1.5" "96 1.75" "96 2"; do
    read -r dpi scale <<<"$setting"
    if run "$dpi" "$scale" >"${TMPDIR:-/tmp}/errorbox.$$.log" 2>&1; then
        echo "Xft.dpi $dpi, scale $scale: every box whole"
    else
        cat "${TMPDIR:-/tmp}/errorbox.$$.log"
        echo "FAULT: Xft.dpi $dpi, scale $scale"
        failed=1
    fi
done
rm -f "${TMPDIR:-/tmp}/errorbox.$$.log"
exit "$failed"
