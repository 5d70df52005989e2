#!/usr/bin/env bash
# Checks the packages that deb_build.sh (or scripts/deb.sh, with the
# packages extracted as deb_build.sh does) made, one aspect per call.
#   deb_check.sh ASPECT OUT UPSTREAM_VERSION APP_ID
# ASPECT: lintian, control, layout, icons, hardening, debug or starts.
# A cross build's packages are checked with DEB_HOST_ARCH set to theirs.
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

aspect=$1 out=$2 upstream=$3 app_id=$4
root=$out/root
# The architecture packed for: the machine's, or a cross build's, as
# DEB_HOST_ARCH says, as in Debian's cross builds.
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
# The rest of that architecture's names: dpkg-architecture takes only the
# variable asked for from the environment, and would give the others of the
# machine's architecture.
host_name() { env -u DEB_HOST_ARCH dpkg-architecture -a "$arch" -q "$1" 2>/dev/null; }
icon_sizes="16 32 48 64 128 256"
# One version per Debian release, which the file names say (scripts/deb.sh).
release=$(. /etc/os-release && echo "${VERSION_ID:-}")
[[ -n $release ]] || release=$(cut -d . -f 1 /etc/debian_version)
shopt -s nullglob
debs=("$out/pellmora_${upstream}-"*"~deb${release}u"*"_${arch}.deb")
if ((${#debs[@]} != 1)); then
    echo "FAULT: no single pellmora_${upstream}-N~deb${release}uN_${arch}.deb in $out: $(cd "$out" && echo *.deb)"
    exit 1
fi
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
dbgsym_deb=$out/pellmora-dbgsym_${version}_${arch}.deb
[[ -f $dbgsym_deb ]] || { echo "FAULT: $dbgsym_deb is missing"; exit 1; }

# Every tag lintian has, pedantic ones too, is shown; errors, warnings and
# any note on hardening fail.
check_lintian() {
    need lintian appstreamcli
    local output warnings validation status=0
    output=$(lintian --pedantic --fail-on none "$deb" "$dbgsym_deb" 2>&1)
    echo "$output"
    grep -q '^E: ' <<<"$output" && fault "lintian reports errors"
    warnings=$(grep '^W: ' <<<"$output") || true
    # lintian warns whenever appstreamcli validate-tree fails; that is
    # accepted where the validator's own findings are.
    validation=$(appstreamcli validate-tree --no-net "$root" 2>&1) || status=$?
    if appstream_passes "$status" "$validation"; then
        warnings=$(grep -Ev ': appstream-metadata-validation-failed( |$)' <<<"$warnings") || true
    fi
    [[ -n $warnings ]] && fault "lintian reports warnings besides the accepted ones"
    grep -q '^[IP]: [^ ]* hardening-' <<<"$output" && fault "lintian notes missing hardening"
}

# The installed package that holds the library of this architecture.
package_of() {
    local multiarch
    multiarch=$(host_name DEB_HOST_MULTIARCH)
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
Version ^${upstream//./\\.}-[0-9]+~deb${release}u[0-9]+\$
Architecture ^$arch\$
Maintainer ^Pellmora project <[^ @]+@[^ @]+>\$
Section ^[a-z]+\$
Priority ^optional\$
EOT
    # One apt repository holds every release's build: this release's sorts
    # above the last release's (an upgrade from it replaces it), below the
    # next one's, and below the plain version after this one.
    local revision=${version#"$upstream"-} base
    base=$upstream-${revision%%~*}
    local -a order=("$upstream-${revision%%~*}~deb$((release - 1))u1" "$version"
        "$upstream-${revision%%~*}~deb$((release + 1))u1" "$base" "$upstream.1-1")
    local i
    for ((i = 0; i + 1 < ${#order[@]}; i++)); do
        dpkg --compare-versions "${order[i]}" lt "${order[i + 1]}" || fault "version ${order[i]} does not sort below ${order[i + 1]}"
    done
    # Computed by dpkg-shlibdeps, so naming the packages of the Qt and C
    # libraries it links, whatever this release calls them (Debian 13's Qt
    # ones end in t64), and besides them the fonts the window is drawn in and Qt's translations.
    local depends package library
    depends=$(dpkg-deb -f "$deb" Depends)
    local -a packages=(fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n)
    for library in libc.so.6 libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
        package=$(package_of "$library")
        [[ -n $package ]] || fault "no installed package holds $library for $arch"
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
    for size in $icon_sizes; do
        path=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
        file -b "$path" | grep -q "PNG image data, $size x $size," || fault "Icon=$icon has no ${size}x$size PNG in hicolor"
    done
    file -b "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" | grep -q 'SVG' ||
        fault "Icon=$icon has no scalable SVG in hicolor"
    grep -q "<icon type=\"stock\">$icon</icon>" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
        fault "the AppStream metadata does not name the icon $icon"
    # The metainfo's launchable, the desktop file and the icon agree.
    local output status=0
    output=$(appstreamcli validate-tree --no-net "$root" 2>&1) || status=$?
    echo "$output"
    appstream_passes "$status" "$output" || fault "appstreamcli validate-tree fails on the package's files"

    file -b "$root/usr/bin/pellmora" | grep -q ', stripped' || fault "/usr/bin/pellmora is not stripped"
    # The system's Qt is found without one; any run path could let a library
    # beside the program, or in the build tree, stand in for it.
    readelf -d "$root/usr/bin/pellmora" | grep -E '\((RPATH|RUNPATH)\)' &&
        fault "/usr/bin/pellmora has a run path"

    # A crash reporter names the package from the program's package note
    # (FDO_PACKAGING_METADATA), where there is one: it must be Pellmora's, of
    # this version and architecture, not that of a start file's package.
    # Each note counts: the linker keeps a start file's beside its own.
    local note
    for path in "$root/usr/bin/pellmora" "$out"/dbgsym/usr/lib/debug/.build-id/*/*.debug; do
        while read -r note; do
            [[ $note == *'"name":"pellmora"'* && $note == *"\"version\":\"$version\""* && $note == *"\"architecture\":\"$arch\""* ]] ||
                fault "${path#"$out"/} carries another package's note: $note"
        done < <(readelf --notes "$path" 2>/dev/null | sed -n 's/^ *Packaging Metadata: //p')
    done

    # The project's changelog is the upstream one, beside Debian's, as
    # Debian's policy has it.
    zcat "$root/usr/share/doc/pellmora/changelog.gz" 2>/dev/null | cmp -s - "$(dirname "$0")/../../CHANGELOG.md" ||
        fault "/usr/share/doc/pellmora/changelog.gz is not the project's CHANGELOG.md"
    # gzip -9n: no file name or time stamp in the header (flag 0x08, bytes 4-7).
    for path in usr/share/doc/pellmora/changelog.gz usr/share/doc/pellmora/changelog.Debian.gz usr/share/man/man1/pellmora.1.gz; do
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

# Debian's build flags with every hardening feature that the toolchain can
# give. hardening-check finds stack clash probes only in functions with large
# frames and says "unknown" otherwise, so the compiler's record of its flags
# in the debug information is asked too. Control flow protection (x86's CET)
# and branch protection (AArch64's BTI and PAC, which only Debian 13's
# hardening-check knows) are asked for where the C library's start files
# carry their marking, without which no program linked with them can; the
# start files of Debian 12 and 13 on amd64 carry none.
check_hardening() {
    local gcc
    gcc=$(host_name DEB_HOST_GNU_TYPE)-gcc
    need hardening-check readelf "$gcc"
    local -a options=()
    local start_notes usage
    start_notes=$(readelf --notes "$("$gcc" -print-file-name=Scrt1.o)")
    usage=$(hardening-check --help 2>&1)
    grep -q 'x86 feature: IBT, SHSTK' <<<"$start_notes" || options+=(--nocfprotection)
    if grep -q -- --nobranchprotection <<<"$usage"; then
        grep -q 'AArch64 feature: BTI, PAC' <<<"$start_notes" || options+=(--nobranchprotection)
    fi
    hardening-check "${options[@]}" "$root/usr/bin/pellmora" || fault "hardening-check fails on /usr/bin/pellmora"

    local producers
    producers=$(readelf --debug-dump=info "$out"/dbgsym/usr/lib/debug/.build-id/*/*.debug 2>/dev/null |
        sed -n 's/.*DW_AT_producer *:.*: \(GNU C++.*\)/\1/p' | sort -u)
    [[ -z $producers ]] && echo "no GCC compile unit: its flags are not recorded"
    grep -v -e '-fstack-clash-protection' <<<"$producers" | grep -q . &&
        fault "code compiled without -fstack-clash-protection: $producers"
}

# The debug symbols' package holds the program's debug information under its
# build ID, and gdb, looking there, names the program's functions and lines.
check_debug() {
    need readelf gdb
    local field wanted actual
    while read -r field wanted; do
        actual=$(dpkg-deb -f "$dbgsym_deb" "$field")
        [[ $actual =~ $wanted ]] || fault "pellmora-dbgsym's field $field is '$actual', wanted to match '$wanted'"
    done <<EOT
Package ^pellmora-dbgsym\$
Section ^debug\$
Depends ^pellmora \(= ${version//./\\.}\)\$
EOT
    local id debug
    id=$(readelf --notes "$root/usr/bin/pellmora" | sed -n 's/.*Build ID: \([0-9a-f]*\)/\1/p')
    debug=$out/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    [[ -n $id && -f $debug ]] || { fault "no debug file for build ID '$id'"; return; }
    readelf --string-dump=.gnu_debuglink "$root/usr/bin/pellmora" | grep -q "${id:2}\.debug" ||
        fault "/usr/bin/pellmora has no debug link to its debug file"
    local line
    line=$(gdb -nx -batch -iex "set debug-file-directory $out/dbgsym/usr/lib/debug" \
        -ex 'info line main' "$root/usr/bin/pellmora" 2>&1)
    echo "$line"
    grep -Eq '^Line [0-9]+ of "(\./)?app/main\.cpp"' <<<"$line" ||
        fault "gdb does not find main's source line, relative to the source tree, through the build ID"
}

# The sizes above the window icon's 16 and 32 are drawn from the SVG's
# drawing, not scaled up from pixels: the SVG, rendered by another renderer
# at each size, differs from the PNG of that size only along antialiased
# edges (librsvg's and Qt's antialiasing differ in under 1.1% of the pixels
# on Debian 12 and 13; the 32 px art scaled up to 256 differs in 20%).
check_icons() {
    need rsvg-convert compare
    local icons=$root/usr/share/icons/hicolor size differing
    for size in 48 64 128 256; do
        rsvg-convert -w "$size" -h "$size" "$icons/scalable/apps/$app_id.svg" -o "$out/svg-$size.png" ||
            { fault "rsvg-convert cannot render the SVG"; continue; }
        differing=$(compare -metric AE -fuzz 10% "$out/svg-$size.png" "$icons/${size}x$size/apps/$app_id.png" null: 2>&1)
        echo "${size} px: $differing of $((size * size)) pixels differ from the SVG by more than 10%"
        ((differing * 100 < 3 * size * size)) || fault "the $size px icon is not the SVG's drawing"
    done
}

check_starts() {
    # The program has no command line and only opens its window; one that is
    # still running when timeout stops it (exit 124) has started fine.
    local status=0
    QT_QPA_PLATFORM=offscreen timeout 2 "$root/usr/bin/pellmora" || status=$?
    ((status == 124)) || fault "the installed program ended with status $status instead of running"
}

case $aspect in
lintian | control | layout | icons | hardening | debug | starts) "check_$aspect" ;;
*) echo "unknown aspect $aspect" >&2; exit 2 ;;
esac
finish
