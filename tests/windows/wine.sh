#!/usr/bin/env bash
# CTest's emulator for the Windows build: runs a Windows program under Wine.
#   wine.sh STATE_DIR PROGRAM.exe [ARGUMENTS...]
# STATE_DIR holds dll-path, the folders of the DLLs the programs load (one
# per line, written by tests/windows/CMakeLists.txt), launch, the path of
# launch.exe, and the Wine prefixes: one per locale, because a prefix keeps
# one locale's number format and a run in another locale rewrites it. The
# exit status is the program's exit code as Windows keeps it (launch.cpp
# says why not Wine's).
#   PELLMORA_WINE_LOCALE  runs the program in this locale whatever LC_ALL says
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
state=$1
shift

# Wine hands no QT_* variable on to a Windows program; it hands on WINEQT_*
# under the QT_* name instead.
for name in $(compgen -e); do
    if [[ $name == QT_* ]]; then
        export "WINE$name=${!name}"
        unset "$name"
    fi
done
# On Windows, Qt's offscreen platform reads its fonts from a folder instead
# of asking the system: here, the Windows fonts that come with Wine.
: "${WINEQT_QPA_FONTDIR:=$(windows_path "$wine_fonts")}"
export WINEQT_QPA_FONTDIR

dlls=()
while IFS= read -r dir; do
    [[ -n $dir ]] && dlls+=("$(windows_path "$dir")")
done <"$state/dll-path"
WINEPATH=$(IFS=';'; echo "${dlls[*]}")
export WINEPATH

if [[ -n ${PELLMORA_WINE_LOCALE:-} ]]; then
    export LC_ALL=$PELLMORA_WINE_LOCALE
fi
locale=${LC_ALL:-${LANG:-C}}
# Test programs start in parallel: the first makes the prefix, the others wait.
{
    flock 9
    use_prefix "$state/prefix-${locale//[^A-Za-z0-9_.-]/_}"
} 9>"$state/lock"

program=$(windows_path "$(realpath "$1")")
shift
exit_file=$(mktemp)
trap 'rm -f "$exit_file"' EXIT
status=0
wine "$(<"$state/launch")" --exit-code-file "$(windows_path "$exit_file")" "$program" "$@" || status=$?
code=$(tr -d '\r' <"$exit_file")
if [[ ! $code =~ ^[0-9]+$ ]]; then
    echo "wine.sh: $program left no exit code; Wine's status $status" >&2
    exit $((status == 0 ? 1 : status))
fi
# A status is a byte: an exception's code (0xC0000005, ...) stays non-zero.
((code < 256)) || { printf 'wine.sh: exit code 0x%X\n' "$code" >&2; code=1; }
exit "$code"
