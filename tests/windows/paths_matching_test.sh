#!/usr/bin/env bash
# paths_test.sh on files made for it: it names a folder where a file holds
# the folder as a whole path, and only there, for checkouts in folders such
# as /src, one with a space and one deep in a home folder.
#   paths_matching_test.sh PATHS_TEST
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
paths_test=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# FOLDER | what a shipped file holds (printf's escapes, \0 ending a string)
# | whether paths_test.sh names the folder in it
cases=(
    "/src|./source/src/src/widgets/kernel/qwidget.cpp\0|no"
    "/src|/usr/src/googletest/src/gtest.cc\0|no"
    "/src|https://sources.debian.org/src/qt6-base/\n|no"
    "/src|/src/pellmora/app/main.cpp\0|yes"
    "/src|\"/src\"|yes"
    "/src|-ffile-prefix-map=/src=.\0|yes"
    "/src/pellmora|/src/pellmora-2/app/main.cpp\0|no"
    "/src/pellmora|/src/pellmora.orig/app/main.cpp\0|no"
    "/src/pellmora|/src/pellmora\0|yes"
    "/work/my folder/pellmora|/work/my folder/pellmora/app/main.cpp\0|yes"
    "/work/my folder/pellmora|/home/x/work/my folder/pellmora/app/main.cpp\0|no"
    "/root/a/b/c/d/pellmora|in /root/a/b/c/d/pellmora/app: error\0|yes"
    "/root/a/b/c/d/pellmora|/root/a/b/c/d/pellmora_old/x\0|no"
)
failed=0
for row in "${cases[@]}"; do
    IFS='|' read -r folder content expected <<<"$row"
    rm -rf "$work/deploy"
    mkdir -p "$work/deploy/sub"
    # The text between other bytes, as in a DLL; its escapes are printf's.
    # shellcheck disable=SC2059
    printf "\x01\x02$content\xff" >"$work/deploy/sub/file.dll"
    if "$paths_test" "$work/deploy" "$folder" >/dev/null 2>&1; then named=no; else named=yes; fi
    if [[ $named != "$expected" ]]; then
        echo "FAIL: for $folder, in '$content': named $named, not $expected" >&2
        failed=1
    fi
done
((failed == 0)) || exit 1
echo "${#cases[@]} cases: a folder is named only as a whole path"
