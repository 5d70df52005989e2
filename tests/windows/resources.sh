#!/usr/bin/env bash
# What Explorer shows of pellmora.exe, read from the program file's bytes:
# the version resource (German (Germany), Unicode) and the icon group.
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

((faults == 0)) || exit 1
sed 's/^/  /' "$work/version.txt"
echo "  icons: $(icotool -l "${icons[0]}" | tr '\n' ' ')"
