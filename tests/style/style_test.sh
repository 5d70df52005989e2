#!/usr/bin/env bash
# The house style, kept by its tools over the whole source tree: clang-format
# (.clang-format) over the C++, shellcheck over every shell script. A finding
# names its file and line.
# Usage: style_test.sh clang-format|shellcheck SOURCE-ROOT TOOL
set -euo pipefail
check=$1 root=$2 tool=$3
cd "$root"

# The tree's own files: git's list where it is a checkout (so that nothing
# untracked in a build folder counts), else every file but the build folders'
# (a package build's obj-* too).
files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard
    else
        find . \( -path './build*' -o -path './obj-*' -o -path ./.git \) -prune -o -type f -printf '%P\0'
    fi
}

sources=()
case $check in
clang-format)
    while IFS= read -r -d '' file; do
        [[ $file =~ \.(cpp|h)(\.in)?$ && -f $file ]] || continue
        # The artwork's pixels are the generator's output, held to it by
        # artwork.committed, not written by hand.
        [[ $file == */appearance/artwork.h ]] && continue
        sources+=("$file")
    done < <(files)
    # --Werror makes each place that it would change an error, with file,
    # line and column.
    status=0
    "$tool" --dry-run --Werror "${sources[@]}" || status=$?
    ;;
shellcheck)
    # A script is a .sh file or one whose first line starts a shell.
    while IFS= read -r -d '' file; do
        [[ -f $file ]] || continue
        if [[ $file == *.sh ]] || head -n 1 "$file" | grep -Eq '^#!.*[/ ](ba|da)?sh$'; then
            sources+=("$file")
        fi
    done < <(files)
    # Warnings and errors fail; shellcheck's notes and style hints are advice.
    status=0
    # Sourced files are followed (--external-sources), as their directives say.
    "$tool" --external-sources --severity=warning --format=gcc "${sources[@]}" || status=$?
    ;;
*)
    echo "style_test.sh: no check $check" >&2
    exit 2
    ;;
esac
if ((status == 0)); then
    echo "$check: ${#sources[@]} files in style"
fi
exit "$status"
