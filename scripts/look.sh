#!/usr/bin/env bash
# Compares the window built against this machine's Qt with the same window
# built against another Debian release's Qt, pixel for pixel: the shots of
# scripts/screenshots.sh on a light desktop and on a dark one (qt6ct's
# darker scheme), made here and in a fresh root of SUITE (a clone of the
# committed HEAD, see scripts/debian-root.sh). Leaves the shots, and an
# image of each difference, in build-look/. Fails when any pixel differs.
#   scripts/look.sh SUITE          e.g. scripts/look.sh trixie
#   scripts/look.sh --shots DIR    only this tree's shots, into DIR
set -euo pipefail
cd "$(dirname "$0")/.."
(($# >= 1)) || { echo "usage: $0 SUITE | --shots DIR" >&2; exit 2; }
source scripts/setup.sh look x11

shots() {
    local out=$1 build=build-look/program
    cmake --preset look >/dev/null
    cmake --build --preset look >/dev/null
    dpkg-query -W -f='Qt ${Version}\n' qt6-base-dev >"$out.version"
    env -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE scripts/screenshots.sh "$out/light" "$build/app/pellmora"
    QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME=$PWD/tests/appearance/desktops \
        scripts/screenshots.sh "$out/dark" "$build/app/pellmora"
}

if [[ $1 == --shots ]]; then
    shots "$2"
    exit
fi

suite=$1 out=build-look
here=$(. /etc/os-release && echo "$VERSION_CODENAME")
rm -rf "${out:?}/$here" "${out:?}/$suite"
mkdir -p "$out/$here" "$out/$suite"
shots "$out/$here/shots"
source scripts/debian-root.sh
in_debian_root --clone . --bind "$PWD/$out/$suite:/out" "$(debian_root "$suite")" scripts/look.sh --shots /out/shots

echo "$here: $(cat "$out/$here/shots.version"); $suite: $(cat "$out/$suite/shots.version")"
differing=0
for desktop in light dark; do
    for shot in screenshot-de screenshot-en; do
        a=$out/$here/shots/$desktop/$shot.png b=$out/$suite/shots/$desktop/$shot.png
        pixels=$(compare -metric AE "$a" "$b" "$out/$desktop-$shot-difference.png" 2>&1) || true
        echo "$desktop $shot: $pixels pixels differ ($(identify -format '%wx%h' "$a") and $(identify -format '%wx%h' "$b"))"
        [[ $pixels == 0 ]] || differing=1
    done
done
exit "$differing"
