#!/usr/bin/env bash
# The real program on a real X display: the keys typed first replace the 0
# the temperature box starts with, also once the window has gained the focus
# after it showed, from a window manager that gives it on mapping or from
# the test where there is none. The box's text is read back through the
# clipboard.
# Usage: first_keys_test.sh PROGRAM [WINDOW_MANAGER]   (run under xvfb-run)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=clipboard.sh
source "$(dirname "$0")/clipboard.sh"
program=$1
manager=${2:-}

cleanup() {
    kill "${app:-}" "${wm:-}" 2>/dev/null || true
}
trap cleanup EXIT

if [[ -n $manager ]]; then
    "$manager" >/dev/null 2>&1 &
    wm=$!
    # A window manager is running once it names itself on the root window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
fi

"$program" &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^NTC  Pellmora$' | head -n 1)
if [[ -z $manager ]]; then
    xdotool windowfocus --sync "$window"
fi
for _ in $(seq 100); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]] && break
    sleep 0.1
done

xdotool type --delay 20 -- '-18'
xdotool key --delay 50 ctrl+a ctrl+c
shown=$(clipboard_text)
[[ $shown == -18 ]] || { echo "typing -18 at start leaves '$shown' in the box${manager:+ under $manager}" >&2; exit 1; }
echo "typed at start${manager:+ under $manager}: the box holds -18"
