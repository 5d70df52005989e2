#!/usr/bin/env bash
# What ships names none of the folders it was built in: neither the checkout
# (the build folder is inside it) nor the folder the Windows Qt was built in,
# beside its cache entry. Such a path makes the bytes depend on where the
# build ran.
#   paths_test.sh DEPLOY_DIR FOLDER...
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
deploy=$1
shift
status=0
for folder in "$@"; do
    if grep -r -l -a -F -- "$folder/" "$deploy"; then
        echo "FAIL: the files above name $folder/" >&2
        status=1
    fi
done
((status == 0)) || exit 1
echo "$(find "$deploy" -type f | wc -l) files, none naming $*"
