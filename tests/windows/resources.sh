#!/usr/bin/env bash
# What Windows reads of pellmora.exe, from the program file's bytes: the
# version resource (German (Germany), Unicode) and the icon group Explorer
# shows, the application manifest, and the flags of the PE header, of the
# program and of the Qt DLLs beside it.
#   resources.sh PROGRAM.exe VERSION      VERSION as CMake has it: 1.0.0.0
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
exe=$1 version=$2
IFS=. read -r major minor _ <<<"$version"
shown=$(printf '%d.%02d' "$major" "$minor")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The version resource, flattened by a walk over its nodes: the fixed file
# information, each string as BLOCK/KEY=VALUE and the translation pairs.
wrestool -x --raw --type=16 "$exe" >"$work/version.bin"
[[ -s $work/version.bin ]] || fail "no version resource"
perl -e '
    local $/; my $d = <STDIN>;
    sub text { my ($at, $end) = @_; my $s = "";
        while ($at + 2 <= $end) { my $c = unpack("v", substr($d, $at, 2)); $at += 2;
            return ($s, $at) if !$c; $s .= chr($c); }
        die "unterminated text\n"; }
    sub node { my ($at, $path) = @_;
        my ($length, $value_length, $type) = unpack("v3", substr($d, $at, 6));
        my $end = $at + $length;
        my ($key, $p) = text($at + 6, $end);
        $p = ($p + 3) & ~3;
        my $bytes = $type == 1 ? 2 * $value_length : $value_length;
        if ($key eq "VS_VERSION_INFO") {
            my ($sig, undef, $fms, $fls, $pms, $pls) = unpack("V6", substr($d, $p, 24));
            die "no fixed file information\n" if $sig != 0xFEEF04BD;
            printf "file %d.%d.%d.%d\n", $fms >> 16, $fms & 0xFFFF, $fls >> 16, $fls & 0xFFFF;
            printf "product %d.%d.%d.%d\n", $pms >> 16, $pms & 0xFFFF, $pls >> 16, $pls & 0xFFFF;
        } elsif ($path =~ m{^StringFileInfo/[^/]+$}) {
            my ($value) = text($p, $p + $bytes);
            print "$path/$key=$value\n";
        } elsif ($key eq "Translation") {
            my @words = unpack("v*", substr($d, $p, $bytes));
            printf "translation 0x%04X/%d\n", shift @words, shift @words while @words;
        }
        my $child = ($p + $bytes + 3) & ~3;
        my $below = $key eq "VS_VERSION_INFO" ? "" : ($path eq "" ? $key : "$path/$key");
        while ($child + 6 <= $end) {
            my $n = unpack("v", substr($d, $child, 2));
            last if !$n;
            node($child, $below);
            $child = ($child + $n + 3) & ~3;
        }
    }
    node(0, "");
' <"$work/version.bin" >"$work/version.txt"

faults=0
expect() {
    if ! grep -qxF -- "$1" "$work/version.txt"; then
        echo "FAIL: version resource lacks: $1" >&2
        faults=$((faults + 1))
    fi
}
expect "file $version"
expect "product $version"
expect "translation 0x0407/1200"
block=StringFileInfo/040704B0
expect "$block/FileVersion=$shown"
expect "$block/ProductVersion=$shown"
expect "$block/CompanyName=Pellmora project"
expect "$block/ProductName=Pellmora"
expect "$block/OriginalFilename=pellmora.exe"
expect "$block/InternalName=pellmora"
# Every resource is German (Germany).
if wrestool -l "$exe" | grep -v -- '--language=1031 '; then
    echo "FAIL: resources above are not German (Germany)" >&2
    faults=$((faults + 1))
fi

# The icon group Explorer shows, with both 4-bit images.
wrestool -x --type=group_icon -o "$work" "$exe"
icons=("$work"/*.ico)
[[ -f ${icons[0]} ]] || fail "no icon group"
for size in 32 16; do
    if ! icotool -l "${icons[0]}" | grep -q -- "--width=$size --height=$size --bit-depth=4 "; then
        echo "FAIL: the icon group has no ${size}x${size} image at 4 bits per pixel" >&2
        icotool -l "${icons[0]}" >&2
        faults=$((faults + 1))
    fi
done

# The manifest: Windows 10/11, the user's own rights, Common Controls 6 and
# per-monitor (v2) scaling, as Qt sets it.
wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest.xml"
[[ -s $work/manifest.xml ]] || fail "no application manifest (RT_MANIFEST 1)"
xmllint --noout "$work/manifest.xml" || fail "the manifest is no well-formed XML"
manifest() { xmllint --xpath "$1" "$work/manifest.xml"; }
expect_manifest() {
    local what=$1 query=$2 wanted=$3 got
    got=$(manifest "$query" 2>/dev/null || true)
    if [[ $got != "$wanted" ]]; then
        echo "FAIL: manifest: $what is '$got', not '$wanted'" >&2
        faults=$((faults + 1))
    fi
}
el() { printf "//*[local-name()='%s']" "$1"; }
expect_manifest "the Windows 10/11 entry" "count($(el supportedOS)[@Id='{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'])" 1
expect_manifest "the execution level" "string($(el requestedExecutionLevel)/@level)" asInvoker
expect_manifest "Common Controls" \
    "string($(el dependentAssembly)$(el assemblyIdentity)[@name='Microsoft.Windows.Common-Controls']/@version)" 6.0.0.0
expect_manifest "the DPI awareness" "normalize-space($(el dpiAwareness))" PerMonitorV2

# IMAGE_OPTIONAL_HEADER64.DllCharacteristics of a PE file, and its Subsystem.
pe_header() {
    perl -e '
        open(my $f, "<:raw", $ARGV[0]) or die "$ARGV[0]: $!\n"; local $/; my $d = <$f>;
        my $pe = unpack("V", substr($d, 0x3C, 4));
        die "$ARGV[0]: no PE signature\n" if substr($d, $pe, 4) ne "PE\0\0";
        my $optional = $pe + 24;
        die "$ARGV[0]: not PE32+\n" if unpack("v", substr($d, $optional, 2)) != 0x20B;
        my ($subsystem, $flags) = unpack("v2", substr($d, $optional + 68, 4));
        printf "%d 0x%04X\n", $subsystem, $flags;' "$1"
}
# TERMINAL_SERVER_AWARE, NX_COMPAT, DYNAMIC_BASE, HIGH_ENTROPY_VA.
tsaware=0x8000 hardened=$((0x0100 | 0x0040 | 0x0020))
read -r subsystem flags < <(pe_header "$exe")
((subsystem == 2)) || { echo "FAIL: pellmora.exe's subsystem is $subsystem, not 2 (GUI)" >&2; faults=$((faults + 1)); }
if (((flags & (tsaware | hardened)) != (tsaware | hardened))); then
    echo "FAIL: pellmora.exe's DllCharacteristics are $flags, lacking some of $(printf '0x%04X' $((tsaware | hardened)))" >&2
    faults=$((faults + 1))
fi
# Qt's DLLs and plugins are built here; the MinGW runtime DLLs are Debian's.
dlls=0
while IFS= read -r -d '' dll; do
    read -r _ dll_flags < <(pe_header "$dll")
    if (((dll_flags & tsaware) == 0)); then
        echo "FAIL: ${dll#"$(dirname "$exe")"/} is not marked Remote Desktop aware ($dll_flags)" >&2
        faults=$((faults + 1))
    fi
    dlls=$((dlls + 1))
done < <(find "$(dirname "$exe")" -name '*.dll' ! -name 'lib*.dll' -print0)
((dlls > 0)) || fail "no Qt DLL beside pellmora.exe"

((faults == 0)) || exit 1
sed 's/^/  /' "$work/version.txt"
echo "  manifest: Windows 10/11, asInvoker, Common Controls 6, PerMonitorV2"
echo "  PE: subsystem $subsystem, DllCharacteristics $flags; $dlls Qt DLLs Remote Desktop aware"
echo "  icons: $(icotool -l "${icons[0]}" | tr '\n' ' ')"
