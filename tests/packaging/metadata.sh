#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators: errors
# and warnings fail (but the missing homepage, see appstream_passes),
# AppStream's info and pedantic notes do not.
#   metadata.sh DESKTOP_FILE METAINFO...
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
need desktop-file-validate appstreamcli

desktop=$1
shift

# desktop-file-validate exits 0 on warnings; only its hints are acceptable.
output=$(desktop-file-validate "$desktop" 2>&1) || fault "desktop-file-validate failed on $desktop"
[[ -n $output ]] && echo "$output"
grep -v ': hint: ' <<<"$output" | grep -q . && fault "desktop-file-validate reports more than hints for $desktop"

for metainfo in "$@"; do
    status=0
    output=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || status=$?
    echo "$output"
    appstream_passes "$status" "$output" || fault "appstreamcli reports errors or warnings for $metainfo"
done
finish
