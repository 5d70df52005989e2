#!/usr/bin/env bash
# Runs a program as a client of a headless Weston compositor of its own, on
# Qt's Wayland platform, and ends with the program's status. Options before
# the program go to Weston (--debug lets weston-screenshooter read the
# screen).
# Usage: in_weston.sh [--WESTON-OPTION...] PROGRAM [ARGUMENT...]
set -euo pipefail
options=()
while [[ ${1:-} == --* ]]; do
    options+=("$1")
    shift
done

XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-weston.XXXXXX")
export XDG_RUNTIME_DIR
socket=pellmora-test
cleanup() {
    kill "${compositor:-}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

weston --backend=headless-backend.so --use-pixman --socket="$socket" --width=800 --height=600 --idle-time=0 \
    "${options[@]}" >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do
    [[ -S $XDG_RUNTIME_DIR/$socket ]] && break
    sleep 0.1
done
[[ -S $XDG_RUNTIME_DIR/$socket ]] || { cat "$XDG_RUNTIME_DIR/weston.log" >&2; echo "no compositor" >&2; exit 1; }

export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
unset DISPLAY
status=0
"$@" || status=$?
exit "$status"
