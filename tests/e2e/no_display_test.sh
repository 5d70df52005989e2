#!/usr/bin/env bash
# run.sh with no display says what is needed and how to get it, and stops
# before it installs or builds anything; with a display it goes on. It runs
# from a copy whose set-up step only reports that it was reached.
# Usage: no_display_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1

sandbox=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-run.XXXXXX")
trap 'rm -rf "$sandbox"' EXIT
mkdir "$sandbox/scripts"
cp "$source_dir/run.sh" "$sandbox/"
echo 'echo "set-up reached"; exit 0' >"$sandbox/scripts/setup.sh"

failed=0
fault() { echo "FAULT: $*"; failed=1; }

# Each row: whether run.sh should go on to the set-up, and what is set
# besides the cleared display variables.
while read -r name wanted assignment; do
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${assignment:+"$assignment"} "$sandbox/run.sh" 2>&1)
    status=$?
    if [[ $wanted == stops ]]; then
        ((status != 0)) || fault "$name: status 0"
        grep -q 'set-up reached' <<<"$output" && fault "$name: went on to install and build"
        for phrase in 'desktop session (X11 or Wayland)' 'xvfb-run ./run.sh'; do
            grep -qF "$phrase" <<<"$output" || fault "$name: does not say '$phrase'"
        done
        grep -qi 'reinstall' <<<"$output" && fault "$name: advises reinstalling"
    else
        ((status == 0)) && grep -q 'set-up reached' <<<"$output" || fault "$name: stopped with status $status: $output"
    fi
done <<'EOT'
no_display      stops
x11             goes_on DISPLAY=:99
wayland         goes_on WAYLAND_DISPLAY=wayland-0
chosen_platform goes_on QT_QPA_PLATFORM=vnc
EOT
((failed == 0)) && echo "run.sh without a display: told, and stopped"
exit "$failed"
