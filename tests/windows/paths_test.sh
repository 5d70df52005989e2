#!/usr/bin/env bash
# What ships names none of the folders it was built in: neither the checkout
# (the build folder is inside it) nor the folder the Windows Qt was built in,
# beside its cache entry. Such a path makes the bytes depend on where the
# build ran.
#
# A folder counts only as a whole path, as a program writes it: where a path
# begins (not inside another one, as /src is inside Qt's own
# ./source/src/src/widgets/...) and up to a separator or the path's end (so
# /work/pellmora is not /work/pellmora-2).
#   paths_test.sh DEPLOY_DIR FOLDER...
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
deploy=$1
shift
status=0
for folder in "$@"; do
    # Each file read whole. Before the folder, a character of a file name
    # or a separator continues a longer path; after it, one of a name
    # continues a longer name.
    if find "$deploy" -type f -print0 | FOLDER=$folder xargs -0 perl -0777 -ne '
        BEGIN { $folder = quotemeta $ENV{FOLDER} }
        print "$ARGV\n" if m{(?<![A-Za-z0-9._~+/\\-])$folder(?![A-Za-z0-9._~+-])}' | grep .; then
        echo "FAIL: the files above name $folder" >&2
        status=1
    fi
done
((status == 0)) || exit 1
echo "$(find "$deploy" -type f | wc -l) files, none naming $*"
