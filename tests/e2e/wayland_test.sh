#!/usr/bin/env bash
# The real program in a Wayland session (run by in_weston.sh --debug, which
# lets weston-screenshooter read the screen): it opens its window and draws
# it, client area and calculate button in their colours, and keeps running
# until it is ended.
# Usage: in_weston.sh --debug wayland_test.sh PROGRAM
set -euo pipefail
program=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-wayland.XXXXXX")
cleanup() {
    kill "${app:-}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$program" >"$work/program.log" 2>&1 &
app=$!

# Pixels of one colour in the screen's picture.
count() { convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h)]' info:; }

# Waits for the window to be drawn: the client area is 422 x 200 pixels of
# light blue, less the controls on it; the button's face is 367 x 31 of
# light yellow inside its edge.
for _ in $(seq 50); do
    sleep 0.2
    kill -0 "$app" 2>/dev/null || { cat "$work/program.log" >&2; echo "program ended by itself" >&2; exit 1; }
    (cd "$work" && rm -f wayland-screenshot-*.png && weston-screenshooter >/dev/null 2>&1) || continue
    shot=$(ls "$work"/wayland-screenshot-*.png 2>/dev/null | head -n 1)
    [[ -n $shot ]] || continue
    blue=$(count "$shot" 'rgb(192,192,255)')
    yellow=$(count "$shot" 'rgb(255,255,192)')
    if ((blue > 40000 && yellow > 8000)); then
        echo "window drawn under Wayland: $blue light blue and $yellow light yellow pixels"
        if grep -q -i -E 'could not|failed|error' "$work/program.log"; then
            cat "$work/program.log" >&2
            exit 1
        fi
        exit 0
    fi
done
cat "$work/program.log" >&2
echo "the window was not drawn (light blue ${blue:-0}, light yellow ${yellow:-0} pixels)" >&2
exit 1
