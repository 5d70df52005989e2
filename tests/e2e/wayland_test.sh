#!/usr/bin/env bash
# The real program in a Wayland session (a headless Weston compositor): it
# opens its window and draws it, client area and calculate button in their
# colours, and keeps running until it is ended.
# Usage: wayland_test.sh PROGRAM
set -euo pipefail
program=$1

XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-wayland.XXXXXX")
export XDG_RUNTIME_DIR
socket=pellmora-test
work=$XDG_RUNTIME_DIR
cleanup() {
    kill "${app:-}" "${compositor:-}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# --debug lets the screenshot client read the screen.
weston --backend=headless-backend.so --use-pixman --socket="$socket" --width=800 --height=600 --debug \
    --idle-time=0 >"$work/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do
    [[ -S $XDG_RUNTIME_DIR/$socket ]] && break
    sleep 0.1
done
[[ -S $XDG_RUNTIME_DIR/$socket ]] || { cat "$work/weston.log" >&2; echo "no compositor" >&2; exit 1; }

export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
unset DISPLAY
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
