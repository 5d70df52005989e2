#!/usr/bin/env bash
# The error box test on a real X display: at each Xft.dpi a desktop sets
# (at scale 1), and at each QT_SCALE_FACTOR (at 96 dots per inch); with no
# window manager, or under the one named, which sizes the box by its own
# reading of the box's size hints.
# Usage: errorbox_x11_test.sh ERRORBOX_TEST [WINDOW_MANAGER]
set -euo pipefail
test_program=$1
window_manager=${2:-}

# One X server per setting. -noreset keeps the resources xrdb sets once its
# own connection closes. The test starts once the window manager has taken
# the display over (it names its check window on the root), and the window
# manager ends with the test.
run() {
    local dpi=$1 scale=$2
    xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
        bash -c '
            set -euo pipefail
            echo "Xft.dpi: $0" | xrdb -nocpp -merge
            if [[ -n $2 ]]; then
                "$2" &
                trap "kill $!" EXIT
                for _ in $(seq 100); do
                    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" && break
                    sleep 0.1
                done
                xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { echo "$2 did not start"; exit 1; }
            fi
            "$1" --gtest_brief=1' "$dpi" "$test_program" "$window_manager"
}

under=${window_manager:+, under $(basename "$window_manager")}
failed=0
for setting in "96 1" "120 1" "144 1" "192 1" "96 1.25" "96 1.5" "96 1.75" "96 2"; do
    read -r dpi scale <<<"$setting"
    if run "$dpi" "$scale" >"${TMPDIR:-/tmp}/errorbox.$$.log" 2>&1; then
        echo "Xft.dpi $dpi, scale $scale$under: every box whole"
    else
        cat "${TMPDIR:-/tmp}/errorbox.$$.log"
        echo "FAULT: Xft.dpi $dpi, scale $scale$under"
        failed=1
    fi
done
rm -f "${TMPDIR:-/tmp}/errorbox.$$.log"
exit "$failed"
