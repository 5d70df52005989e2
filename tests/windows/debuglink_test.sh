#!/usr/bin/env bash
# The program's debug information stays in the build: the shipped
# pellmora.exe carries none, and its debug link names pellmora.exe.debug,
# with that file's CRC, as gdb checks it; the file has the debug information
# and neither the folder nor the zip holds it (the installer's test checks
# the installed folder).
#   debuglink_test.sh OBJDUMP OBJCOPY DEBUG_FILE DEPLOY_DIR PACKAGE.zip
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
objdump=$1 objcopy=$2 debug=$3 deploy=$4 zip=$5
program=$deploy/pellmora.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sections() { "$objdump" --section-headers "$1" | awk '$1 ~ /^[0-9]+$/ { print $2 }'; }
sections "$program" >"$work/program"
sections "$debug" >"$work/debug"
grep -qx '\.debug_info' "$work/debug" || fail "$debug holds no debug information"
if grep -x '\.debug_.*' "$work/program"; then
    fail "the shipped program still carries the debug sections above"
fi
grep -qx '\.gnu_debuglink' "$work/program" || fail "the shipped program has no debug link"

# The link: the file's name, NUL-padded to four bytes, then its CRC-32 (the
# one gzip's trailer holds), little-endian.
"$objcopy" --dump-section .gnu_debuglink="$work/link" "$program" "$work/copy.exe"
name=$(tr '\0' '\n' <"$work/link" | head -n 1)
[[ $name == "$(basename "$debug")" ]] || fail "the debug link names '$name', not $(basename "$debug")"
offset=$(((${#name} + 1 + 3) / 4 * 4))
linked=$(od -An -tx4 -j "$offset" -N 4 "$work/link" | tr -d ' ')
actual=$(gzip -c "$debug" | tail -c 8 | od -An -tx4 -N 4 | tr -d ' ')
[[ $linked == "$actual" ]] || fail "the debug link's CRC $linked is not that of $debug ($actual)"
echo "pellmora.exe links $name (CRC $actual), which holds its debug information"

if find "$deploy" -name '*.debug' | grep .; then
    fail "the folder holds the debug information above"
fi
if unzip -Z1 "$zip" | grep '\.debug$'; then
    fail "the zip holds the debug information above"
fi
