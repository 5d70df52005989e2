#!/usr/bin/env bash
# The house style, kept by its tools over the whole source tree: clang-format
# (.clang-format) over the C++, shellcheck over every shell script. A finding
# names its file and line.
# Usage: style_test.sh clang-format|shellcheck SOURCE-ROOT TOOL
set -euo pipefail
check=$1 root=$2 tool=$3
cd "$root"

# The tree's own files: git's list where it is a checkout's top (so that
# nothing untracked in a build folder counts), else every file but the build
# folders'. A copy of the tree inside another checkout's build folder, as a
# package build makes, is no checkout of its own: git lists nothing there.
files() {
    if [[ $(git rev-parse --show-toplevel 2>/dev/null) == "$(pwd -P)" ]]; then
        git ls-files -z --cached --others --exclude-standard
    else
        # Pruned as .gitignore ignores them: the build folders, debhelper's
        # (obj-*, and its work under debian/) and a plain build's b/.
        find . \( -path './build*' -o -path ./b -o -path './obj-*' -o -path ./.git -o -path ./debian/.debhelper \
            -o -path ./debian/tmp -o -path ./debian/pellmora -o -path ./debian/pellmora-dbgsym \) -prune \
            -o -type f -printf '%P\0'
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
    command=("$tool" --dry-run --Werror)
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
    # Sourced files are followed (--external-sources), as their directives say.
    command=("$tool" --external-sources --severity=warning --format=gcc)
    ;;
*)
    echo "style_test.sh: no check $check" >&2
    exit 2
    ;;
esac
# No file is no check: clang-format would read its standard input.
if ((${#sources[@]} == 0)); then
    echo "$check: no files found under $root" >&2
    exit 1
fi
status=0
"${command[@]}" "${sources[@]}" || status=$?
if ((status == 0)); then
    echo "$check: ${#sources[@]} files in style"
fi
exit "$status"
