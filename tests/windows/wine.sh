#!/usr/bin/env bash
# CTest's emulator for the Windows build: runs a Windows program under Wine.
#   wine.sh STATE_DIR PROGRAM.exe [ARGUMENTS...]
# STATE_DIR holds dll-path, the folders of the DLLs the programs load (one
# per line, written by tests/windows/CMakeLists.txt), and the Wine prefixes:
# one per locale, because a prefix keeps one locale's number format and a run
# in another locale rewrites it.
#   PELLMORA_WINE_LOCALE  runs the program in this locale whatever LC_ALL says
set -euo pipefail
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
windows_path() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
dlls=()
while IFS= read -r dir; do
    [[ -n $dir ]] && dlls+=("$(windows_path "$dir")")
done <"$state/dll-path"
WINEPATH=$(IFS=';'; echo "${dlls[*]}")

if [[ -n ${PELLMORA_WINE_LOCALE:-} ]]; then
    export LC_ALL=$PELLMORA_WINE_LOCALE
fi
locale=${LC_ALL:-${LANG:-C}}
export WINEPREFIX=$state/prefix-${locale//[^A-Za-z0-9_.-]/_}
export WINEPATH WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Test programs start in parallel: the first makes the prefix and the font
# folder, the others wait.
{
    flock 9
    if [[ ! -f $WINEPREFIX/.made ]]; then
        wineboot --init >/dev/null 2>&1
        touch "$WINEPREFIX/.made"
    fi
    # On Windows, Qt's offscreen platform reads outline fonts from a folder
    # rather than asking the system, and so never sees the bitmap-only
    # "MS Sans Serif" (a .fon there). Here: Wine's outline fonts.
    if [[ ! -d $state/fonts ]]; then
        mkdir -p "$state/fonts.new"
        for font in /usr/share/wine/fonts/*.ttf; do
            if [[ $(fc-scan --format '%{outline}' "$font") == True ]]; then
                ln -s "$font" "$state/fonts.new/"
            fi
        done
        mv "$state/fonts.new" "$state/fonts"
    fi
} 9>"$state/lock"
: "${WINEQT_QPA_FONTDIR:=$(windows_path "$state/fonts")}"
export WINEQT_QPA_FONTDIR

exec wine "$@"
