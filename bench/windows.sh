#!/usr/bin/env bash
# Start-up of the Windows build under Wine: exec to the first painted frame
# of the deployed pellmora.exe against the minimal Qt window built the same
# way and started from a copy of the same folder. Needs build-windows/ from
# scripts/windows.sh; builds the yardstick into build-windows-bench/.
#   BENCH_STARTS  alternating starts of each program (default 20)
#   BENCH_CPUS    processors for Xvfb, the probe and the programs, as for
#                 bench/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh bench wine x11
source bench/cpus.sh
source tests/windows/common.sh

[[ -f build-windows/deploy/pellmora.exe ]] || { echo "Run scripts/windows.sh first" >&2; exit 1; }
cache() { sed -n "s/^$1:[A-Z]*=//p" build-windows/CMakeCache.txt; }
out=$PWD/build-windows-bench
cmake -S bench/windows -B "$out/yardstick" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$(cache CMAKE_TOOLCHAIN_FILE)" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$(cache QT_CHAINLOAD_TOOLCHAIN_FILE)" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$(cache CMAKE_CXX_FLAGS_RELEASE)" >/dev/null
cmake --build "$out/yardstick"
# The probe runs on the host.
cmake --preset bench >/dev/null
cmake --build --preset bench --target probe

# Both programs beside the same DLLs and plugins, stripped alike.
rm -rf "$out/folder"
cp -r build-windows/deploy "$out/folder"
x86_64-w64-mingw32-strip -o "$out/folder/minimal_window.exe" "$out/yardstick/minimal_window.exe"
for name in pellmora minimal_window; do
    printf '#!/bin/sh\nexec wine %q\n' "$out/folder/$name.exe" >"$out/start-$name"
    chmod +x "$out/start-$name"
done

starts=${BENCH_STARTS:-20}
cpus=$(bench_cpus)
echo "== machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), probes on CPUs $cpus"
echo "== $(wine --version), $starts alternating starts each, Wine's server kept running"
export out starts
LC_ALL=C.UTF-8 taskset -c "$cpus" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    set -euo pipefail
    source tests/windows/common.sh
    # Made on this display, so that its programs show their windows.
    use_prefix "$out/prefix" fresh
    wineserver -k || true
    wineserver -p
    trap "wineserver -k" EXIT
    build-bench/bench/probe startup "$starts" "$out/start-pellmora" "$out/start-minimal_window"
' 2>/dev/null | awk '
    $1 == "startup_ms" {
        printf "exec to first painted frame, median: Pellmora %s ms, minimal window %s ms, ratio %s\n", $3, $6, $8
        printf "  min-max: %s-%s ms against %s-%s ms\n", $2, $4, $5, $7
    }'
size() { du -sh --apparent-size "$1" | cut -f 1; }
echo "sizes: pellmora.exe $(size build-windows/deploy/pellmora.exe), deployed folder $(size build-windows/deploy)," \
    "zip $(size build-windows/pellmora-*-win64.zip), installer $(size build-windows/pellmora-*-win64.exe)"
