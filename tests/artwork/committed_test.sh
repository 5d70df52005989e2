#!/usr/bin/env bash
# The artwork generator, run afresh, still makes the committed files to the
# byte: a change to its drawing that was not re-run shows here.
# Usage: committed_test.sh GENERATOR SOURCE-ROOT
set -euo pipefail
generator=$1
source_root=$2

# The larger icons are antialiased by Qt's raster engine, which blends with
# each processor's own vector code: the committed ones were drawn on x86-64,
# and Debian's arm64 Qt draws an edge pixel of two of them one level apart.
# A generator built for another processor is held to them pixel by pixel,
# each within one level of 255 (0.4 % in ImageMagick's colour distance).
drawn_within_one_level=0
readelf -h "$generator" | grep -Eq 'Machine: +Advanced Micro Devices X86-64' || drawn_within_one_level=1
same() {
    local made=$1 committed=$2
    cmp -s "$made" "$committed" && return
    ((drawn_within_one_level)) && [[ $made =~ /packaging/icons/pellmora-(48|64|128|256)\.png$ ]] &&
        [[ $(compare -metric AE -fuzz 0.4% "$made" "$committed" null: 2>&1) == 0 ]]
}

out=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-artwork.XXXXXX")
trap 'rm -rf "$out"' EXIT
"$generator" "$out"

status=0
written=0
while IFS= read -r -d '' file; do
    written=$((written + 1))
    if ! same "$out/$file" "$source_root/$file"; then
        echo "FAULT: $file as committed differs from what tools/artwork makes now;" \
            "re-run the generator (tools/artwork/README.md) and commit its output"
        status=1
    fi
done < <(cd "$out" && find . -type f -printf '%P\0')
if ((written == 0)); then
    echo "FAULT: the generator wrote nothing"
    status=1
fi
exit "$status"
