#!/usr/bin/env bash
# Checks the package deb_build.sh made, one aspect per call.
#   deb_check.sh ASPECT OUT VERSION
# ASPECT: lintian, control, layout or starts.
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

aspect=$1 out=$2 version=$3
app_id=org.pellmora.Pellmora
root=$out/root
arch=$(dpkg --print-architecture)
deb=$out/pellmora_${version}_${arch}.deb
if [[ ! -f $deb ]]; then
    echo "FAULT: $deb is missing: the README's install command names it"
    exit 1
fi

# The one warning let through: lintian takes a version without a Debian
# revision for a native package and would have changelog.gz, while the
# package ships the changelog as changelog.Debian.gz.
accepted_warnings='wrong-name-for-changelog-of-native-package'

check_lintian() {
    need lintian appstreamcli
    local output accepted=$accepted_warnings status=0
    # lintian passes on appstreamcli validate-tree failing; that is accepted
    # where the validator's own findings are.
    output=$(appstreamcli validate-tree --no-net "$root" 2>&1) || status=$?
    appstream_passes "$status" "$output" && accepted+='|appstream-metadata-validation-failed'
    output=$(lintian --fail-on none "$deb" 2>&1)
    echo "$output"
    grep -q '^E: ' <<<"$output" && fault "lintian reports errors"
    grep '^W: ' <<<"$output" | grep -Evq ": ($accepted)( |\$)" && fault "lintian reports warnings besides the accepted ones"
}

# The installed package that holds the library of this architecture.
package_of() {
    local multiarch
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    dpkg-query -S "*/$multiarch/$1" 2>/dev/null | sed -n '1s/:.*//p'
}

check_control() {
    need dpkg-architecture
    local field wanted actual
    while read -r field wanted; do
        actual=$(dpkg-deb -f "$deb" "$field")
        [[ $actual =~ $wanted ]] || fault "control field $field is '$actual', wanted to match '$wanted'"
    done <<EOT
Package ^pellmora\$
Version ^${version//./\\.}\$
Architecture ^$arch\$
Maintainer ^Pellmora project <[^ @]+@[^ @]+>\$
Section ^[a-z]+\$
Priority ^optional\$
EOT
    # Computed by dpkg-shlibdeps, so naming the packages of the Qt and C
    # libraries it links, whatever this release calls them (Debian 13's Qt
    # ones end in t64), and besides them the fonts the window is drawn in and Qt's translations.
    local depends package library
    depends=$(dpkg-deb -f "$deb" Depends)
    local -a packages=(fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n)
    for library in libc.so.6 libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
        package=$(package_of "$library")
        [[ -n $package ]] || fault "no installed package holds $library"
        packages+=("$package")
    done
    for package in "${packages[@]}"; do
        [[ ", $depends," =~ ", $package"[[:space:],] ]] || fault "Depends lacks $package: $depends"
    done
    [[ $(dpkg-deb -f "$deb" Recommends) == qt6-wayland ]] || fault "Recommends does not name Qt's Wayland platform"
    # A synopsis and, below it, a long description.
    dpkg-deb -f "$deb" Description | sed -n 2p | grep -q '^ [^ ]' || fault "the package has no long description"
}

check_layout() {
    need file readelf appstreamcli
    local path
    for path in usr/bin/pellmora \
        usr/share/applications/$app_id.desktop \
        usr/share/icons/hicolor/16x16/apps/$app_id.png \
        usr/share/icons/hicolor/32x32/apps/$app_id.png \
        usr/share/metainfo/$app_id.metainfo.xml \
        usr/share/doc/pellmora/copyright \
        usr/share/doc/pellmora/changelog.Debian.gz \
        usr/share/man/man1/pellmora.1.gz; do
        [[ -f $root/$path ]] || fault "/$path is missing"
    done

    # What the desktop looks up: Exec on the PATH, Icon in the hicolor theme,
    # each icon in the folder of its size.
    local desktop=$root/usr/share/applications/$app_id.desktop exec icon size
    exec=$(sed -n 's/^Exec=//p' "$desktop")
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [[ -x $root/usr/bin/$exec ]] || fault "Exec=$exec is not a program in /usr/bin"
    for size in 16 32; do
        path=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
        file -b "$path" | grep -q "PNG image data, $size x $size," || fault "Icon=$icon has no ${size}x$size PNG in hicolor"
    done
    # The metainfo's launchable, the desktop file and the icon agree.
    local output status=0
    output=$(appstreamcli validate-tree --no-net "$root" 2>&1) || status=$?
    echo "$output"
    appstream_passes "$status" "$output" || fault "appstreamcli validate-tree fails on the package's files"

    file -b "$root/usr/bin/pellmora" | grep -q ', stripped' || fault "/usr/bin/pellmora is not stripped"
    # Qt's $ORIGIN-relative run path is harmless; an absolute one would point
    # into the build tree.
    readelf -d "$root/usr/bin/pellmora" | grep -E '\((RPATH|RUNPATH)\)' | grep -Eq '(\[|:)/' &&
        fault "/usr/bin/pellmora has an absolute run path"

    # gzip -9n: no file name or time stamp in the header (flag 0x08, bytes 4-7).
    for path in usr/share/doc/pellmora/changelog.Debian.gz usr/share/man/man1/pellmora.1.gz; do
        gzip -t "$root/$path" || fault "/$path is not gzip"
        [[ $(od -An -tx1 -j3 -N5 "$root/$path" | tr -d ' \n') == 0000000000 ]] || fault "/$path carries a name or time stamp"
    done
    head -n1 "$root/usr/share/doc/pellmora/copyright" | grep -q '^Format: .*copyright-format/1.0/' ||
        fault "copyright is not in the machine-readable format"

    # Debian's usual modes and owner: root-owned, 0755 folders and programs, 0644 the rest.
    local mode owner name rest
    while read -r mode owner _ _ _ name rest; do
        [[ $owner == root/root ]] || fault "$name is owned by $owner"
        case $mode in
        d*) [[ $mode == drwxr-xr-x ]] || fault "$name has mode $mode" ;;
        *) case $name in
            ./usr/bin/*) [[ $mode == -rwxr-xr-x ]] || fault "$name has mode $mode" ;;
            *) [[ $mode == -rw-r--r-- ]] || fault "$name has mode $mode" ;;
            esac ;;
        esac
    done < <(dpkg-deb -c "$deb")
}

check_starts() {
    # The program has no command line and only opens its window; one that is
    # still running when timeout stops it (exit 124) has started fine.
    local status=0
    QT_QPA_PLATFORM=offscreen timeout 2 "$root/usr/bin/pellmora" || status=$?
    ((status == 124)) || fault "the installed program ended with status $status instead of running"
}

case $aspect in
lintian | control | layout | starts) "check_$aspect" ;;
*) echo "unknown aspect $aspect" >&2; exit 2 ;;
esac
finish
