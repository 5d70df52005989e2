#!/usr/bin/env bash
# The artwork generator, run afresh, still makes the committed files to the
# byte: a change to its drawing that was not re-run shows here.
# Usage: committed_test.sh GENERATOR SOURCE-ROOT
set -euo pipefail
generator=$1
source_root=$2

out=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-artwork.XXXXXX")
trap 'rm -rf "$out"' EXIT
"$generator" "$out"

status=0
written=0
while IFS= read -r -d '' file; do
    written=$((written + 1))
    if ! cmp -s "$out/$file" "$source_root/$file"; then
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
