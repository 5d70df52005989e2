#!/usr/bin/env bash
# Writes the notices of the Windows folder: the third-party software it
# ships, the licence each is under, where its source is, and the licence
# texts. Qt's part comes from the Windows Qt's own SBOM (which bundled parts
# went into its DLLs) and the licence files kept from its source; the files
# taken from Debian packages (the MinGW runtime, Qt's translations) bring
# their packages' copyright files.
#   notices.sh OUT_DIR QT_PREFIX QT_SOURCE FILE...
# QT_SOURCE is "PACKAGE VERSION" of the Debian source the Windows Qt was
# built from; each FILE is a file of an installed Debian package that the
# folder ships, or PATH=NAME, such a file that the folder ships within the
# file NAME (a static library linked into Uninstall.exe, NSIS's code in
# Uninstall.dat).
set -euo pipefail
out=$1 qt=$2 qt_source=$3
shift 3
kept=$qt/licences
sboms=("$qt"/sbom/qtbase-*.spdx)
[[ -f ${sboms[0]} ]] || { echo "no SBOM in $qt/sbom" >&2; exit 1; }
[[ -d $kept/LICENSES ]] || { echo "no licence texts in $kept" >&2; exit 1; }
read -r qt_package qt_version <<<"$qt_source"

rm -rf "$out"
mkdir -p "$out/licences" "$out/debian"
notices=$out/NOTICES.txt
licences=()

# The third-party parts of the SBOM, one "name|version|licence|copyright"
# line each: the bundled libraries and the attributions of code inside
# Qt's own modules, without the private duplicates and the build system's
# CMake modules, which ship nowhere.
bundled() {
    awk '
        function flush() {
            if (name != "" && (name ~ /^Bundled/ || name ~ /_Attribution_/) &&
                name !~ /Private/ && name !~ /^Platform_Attribution_/) {
                sub(/^Bundled/, "", name); sub(/^.*_Attribution_/, "", name)
                gsub(/[ \t]*\n[ \t]*/, "; ", copyright)
                print name "|" version "|" licence "|" copyright
            }
            name = version = licence = copyright = ""
        }
        /^PackageName: / { flush(); name = substr($0, 14) }
        /^PackageVersion: / { version = substr($0, 17) }
        /^PackageLicenseConcluded: / { licence = substr($0, 26) }
        /^PackageCopyrightText: / {
            copyright = substr($0, 23)
            while (copyright ~ /^<text>/ && copyright !~ /<\/text>$/ && (getline line) > 0)
                copyright = copyright "\n" line
            gsub(/<\/?text>/, "", copyright)
        }
        END { flush() }' "$@" | sort -u -t '|' -k 1,1
}

# Remembers the SPDX licence ids of an expression, for their texts.
note_licences() {
    local id
    for id in ${1//[()]/ }; do
        case $id in
        AND | OR | WITH | NOASSERTION | NONE | LicenseRef-Qt-Commercial) ;;
        *) licences+=("$id") ;;
        esac
    done
}

{
    echo "Third-party software in Pellmora for Windows"
    echo "============================================"
    echo
    echo "Besides pellmora.exe itself, this folder holds the software below."
    echo "The licence texts are in the folder licences, Debian's copyright"
    echo "files, with every copyright holder, in the folder debian."
    echo
    echo "Qt $qt_version"
    echo "  Files:   Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins in"
    echo "           platforms, imageformats and styles"
    echo "  Licence: LGPL-3.0-only (licences/LGPL-3.0-only.txt, with the GPL-3.0"
    echo "           it builds on, licences/GPL-3.0-only.txt); you may replace"
    echo "           these DLLs with your own build of the same Qt version"
    echo "  Source:  Debian's source package $qt_package $qt_version:"
    echo "           https://sources.debian.org/src/$qt_package/$qt_version/"
    echo "           or: apt-get source $qt_package=$qt_version"
    echo "  Copyright: debian/$qt_package.copyright"
    echo "  Bundled third-party code built into these DLLs:"
    while IFS='|' read -r name version licence copyright; do
        echo "    - $name $version: $licence"
        [[ -n $copyright && $copyright != NOASSERTION ]] && echo "      $copyright"
        note_licences "$licence"
    done < <(bundled "${sboms[@]}")
} >"$notices"
cp "$kept/debian-copyright" "$out/debian/$qt_package.copyright"
note_licences "LGPL-3.0-only GPL-3.0-only"

# The files from Debian packages, grouped by the package they come from.
declare -A files_of=()
for file in "$@"; do
    name=$(basename "$file")
    if [[ $file == *=* ]]; then
        name="${file#*=} (built into it; in the installed folder only)"
        file=${file%%=*}
    fi
    file=$(realpath "$file")
    package=$(dpkg-query -S "$file" | head -n 1 | cut -d: -f1)
    [[ -n $package ]] || { echo "$file belongs to no Debian package" >&2; exit 1; }
    case ", ${files_of[$package]:-}, " in
    *", $name, "*) ;;
    *) files_of[$package]+="${files_of[$package]:+, }$name" ;;
    esac
done
for package in $(printf '%s\n' "${!files_of[@]}" | sort); do
    read -r source version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$package")
    copyright=/usr/share/doc/$package/copyright
    [[ -f $copyright ]] || { echo "$package has no $copyright" >&2; exit 1; }
    cp "$copyright" "$out/debian/$source.copyright"
    {
        echo
        echo "$(dpkg-query -W -f='${binary:Summary}' "$package")"
        echo "  Files:   ${files_of[$package]}"
        echo "  Licence: as debian/$source.copyright says for these files"
        echo "  Source:  Debian's source package $source $version:"
        echo "           https://sources.debian.org/src/$source/$version/"
    } >>"$notices"
    # The GPL texts Debian's copyright files refer to in common-licenses.
    for text in $(grep -o '/usr/share/common-licenses/[A-Za-z0-9.+-]*' "$copyright" | sort -u); do
        [[ -f $text ]] && cp "$text" "$out/licences/$(basename "$text").txt"
    done
done

# The licence files that the attributions naming an id point at, for an
# id whose text is not among the source's LICENSES.
attribution_texts() {
    (cd "$kept" && find . -name qt_attribution.json -print0) | xargs -0 perl -MJSON::PP -e '
        my ($id, $root) = (shift, shift);
        for my $json (@ARGV) {
            open(my $f, "<", "$root/$json") or die "$json: $!\n";
            my $data = JSON::PP->new->loose->relaxed->decode(do { local $/; <$f> });
            (my $dir = $json) =~ s{/[^/]*$}{};
            for my $entry (ref $data eq "ARRAY" ? @$data : $data) {
                next unless ($entry->{LicenseId} // "") =~ /(^|[\s(])\Q$id\E([\s)]|$)/;
                my $files = $entry->{LicenseFiles} // $entry->{LicenseFile} // [];
                print "$root/$dir/$_\n" for ref $files ? @$files : ($files);
            }
        }' "$1" "$kept" | sort -u
}

for id in $(printf '%s\n' "${licences[@]}" | sort -u); do
    text=$kept/LICENSES/$id.txt
    if [[ -f $text ]]; then
        cp "$text" "$out/licences/"
        continue
    fi
    found=0
    while IFS= read -r text; do
        [[ -f $text ]] || { echo "the attribution of $id names $text, which is missing" >&2; exit 1; }
        cp "$text" "$out/licences/$id.txt"
        found=1
    done < <(attribution_texts "$id")
    ((found)) || { echo "no text for the licence $id in $kept" >&2; exit 1; }
done
