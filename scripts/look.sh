#!/usr/bin/env bash
# Compares the window built against this machine's Qt with the same window
# built against another Debian release's Qt, pixel for pixel: the shots of
# scripts/screenshots.sh on a light desktop and on a dark one (qt6ct's
# darker scheme), made here and in a fresh root of SUITE (a clone of the
# committed HEAD, see scripts/debian-root.sh). Leaves the shots, and an
# image of each difference, in build-look/. Fails when any pixel differs.
#   scripts/look.sh SUITE          e.g. scripts/look.sh trixie
#   scripts/look.sh --shots DIR [PROGRAM]
#                                  only the shots, into DIR: of this tree,
#                                  built, or of PROGRAM as it is
#   scripts/look.sh --compare A B OUT
#                                  two --shots folders compared, the
#                                  differences' images into OUT
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
    echo "usage: $0 SUITE | --shots DIR [PROGRAM] | --compare A B OUT" >&2
    exit 2
}
(($# >= 1)) || usage

# shots DIR PROGRAM: PROGRAM's shots into DIR, and the Qt it ran with into
# DIR.version: the package of its widgets library, which is of PROGRAM's
# architecture.
shots() {
    local out=$1 program=$2 qt
    mkdir -p "$out"
    qt=$(dpkg-query -S '*/libQt6Widgets.so.6' | sed -n '1s/: .*//p')
    dpkg-query -W -f='Qt ${Version} (${Architecture})\n' "$qt" >"$out.version"
    env -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE scripts/screenshots.sh "$out/light" "$program"
    QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME=$PWD/tests/appearance/desktops \
        scripts/screenshots.sh "$out/dark" "$program"
}

# built_shots DIR: the shots of this tree, built with the look preset.
built_shots() {
    source scripts/setup.sh look x11
    cmake --preset look >/dev/null
    cmake --build --preset look >/dev/null
    shots "$1" build-look/program/app/pellmora
}

# compare_shots A B OUT: fails when any pixel of the shots in A and B differs.
compare_shots() {
    local first=$1 second=$2 out=$3 differing=0 desktop shot a b pixels
    for desktop in light dark; do
        for shot in screenshot-de screenshot-en; do
            a=$first/$desktop/$shot.png b=$second/$desktop/$shot.png
            pixels=$(compare -metric AE "$a" "$b" "$out/$desktop-$shot-difference.png" 2>&1) || true
            echo "$desktop $shot: $pixels pixels differ ($(identify -format '%wx%h' "$a") and $(identify -format '%wx%h' "$b"))"
            [[ $pixels == 0 ]] || differing=1
        done
    done
    return "$differing"
}

case $1 in
--shots)
    (($# == 2 || $# == 3)) || usage
    if (($# == 3)); then
        source scripts/packages.sh
        pellmora_install look x11
        shots "$2" "$3"
    else
        built_shots "$2"
    fi
    exit ;;
--compare)
    (($# == 4)) || usage
    source scripts/packages.sh
    pellmora_install look
    echo "$(cat "$2.version") and $(cat "$3.version")"
    compare_shots "$2" "$3" "$4"
    exit ;;
-*) usage ;;
esac

suite=$1 out=build-look
here=$(. /etc/os-release && echo "$VERSION_CODENAME")
rm -rf "${out:?}/$here" "${out:?}/$suite"
mkdir -p "$out/$here" "$out/$suite"
built_shots "$out/$here/shots"
source scripts/debian-root.sh
in_debian_root --clone . --bind "$PWD/$out/$suite:/out" "$(debian_root "$suite")" scripts/look.sh --shots /out/shots

echo "$here: $(cat "$out/$here/shots.version"); $suite: $(cat "$out/$suite/shots.version")"
compare_shots "$out/$here/shots" "$out/$suite/shots" "$out"
