#!/usr/bin/env bash
# Compiles the configured pellmora.rc as the Windows build would and checks
# the compiled resources.
#   windows_rc.sh RC_FILE OUT_DIR RESCHECK VERSION
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
windres=x86_64-w64-mingw32-windres
need "$windres" x86_64-w64-mingw32-gcc

rc=$1 out=$2 rescheck=$3 version=$4
mkdir -p "$out"
# windres preprocesses with x86_64-w64-mingw32-gcc, whose headers bring <winver.h>.
"$windres" -O res -i "$rc" -o "$out/pellmora.res"
"$rescheck" "$out/pellmora.res" "$version"
