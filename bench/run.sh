#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks into build-bench/ and prints
# every figure of bench/README.md: the arithmetic and the window's pieces in
# nanoseconds, then start-up, peak memory and click-to-result under Xvfb, and
# pastes of 10^3 to 10^7 characters. With --build-only it stops after the
# build (CI: the benchmarks still build, without warnings).
#   BENCH_STARTS  alternating starts of each program (default 30)
#   BENCH_CLICKS  clicks per program (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-} in
    "" | --build-only) ;;
    *) echo "usage: bench/run.sh [--build-only]" >&2; exit 2 ;;
esac
PELLMORA_PACKAGES="libbenchmark-dev libx11-dev libxdamage-dev libxtst-dev xvfb xauth xclip"
source scripts/setup.sh

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLMORA_TESTS=OFF -DPELLMORA_BENCH=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-bench --parallel
if [[ ${1:-} == --build-only ]]; then
    exit 0
fi

starts=${BENCH_STARTS:-30}
clicks=${BENCH_CLICKS:-60}
bin=build-bench
# The programs, the probe and the X server share the last four processors
# (or all of them on a smaller machine): fewer migrations, steadier figures.
n=$(nproc)
cpus="$((n > 4 ? n - 4 : 0))-$((n - 1))"
on_x() { taskset -c "$cpus" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@" 2>/dev/null; }

echo "== machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), probes on CPUs $cpus"
echo
echo "== arithmetic, ns per call"
"$bin/bench/arithmetic_bench" --benchmark_color=false 2>/dev/null | sed -n '/^Benchmark/,$p'
echo
echo "== the window's own work on Qt's offscreen platform, ns per call"
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$bin/bench/window_bench" --benchmark_color=false 2>/dev/null \
    | sed -n '/^Benchmark/,$p'
echo

startup=$(LC_ALL=C.UTF-8 on_x "$bin/bench/probe" startup "$starts" "$bin/app/pellmora" "$bin/bench/minimal_window")
click_x=$(on_x "$bin/bench/probe" click "$clicks" "$bin/bench/x_click")
click_qt=$(on_x "$bin/bench/probe" click "$clicks" "$bin/bench/qt_click")
click_p=$(LC_ALL=C.UTF-8 on_x "$bin/bench/probe" click "$clicks" "$bin/app/pellmora")

field() { awk -v key="$1" -v n="$2" '$1 == key { print $n }' <<<"$3"; }

echo "== under Xvfb: Pellmora against its yardsticks"
printf '%-44s %12s %14s %8s %8s\n' "measure (median)" "Pellmora" "yardstick" "ratio" "goal"
printf '%-44s %12s %14s %8s %8s\n' "exec to first painted frame, ms" \
    "$(field startup_ms 2 "$startup")" "$(field startup_ms 3 "$startup")" "$(field startup_ms 4 "$startup")" "<= 1.10"
printf '%-44s %12s %14s\n' "  10th-90th percentile, ms" \
    "$(field startup_ms_spread 2 "$startup")" "$(field startup_ms_spread 3 "$startup")"
printf '%-44s %12s %14s %8s %8s\n' "peak memory (VmHWM) at that frame, MiB" \
    "$(field peak_mib 2 "$startup")" "$(field peak_mib 3 "$startup")" "$(field peak_mib 4 "$startup")" "<= 1.10"
printf '%-44s %12s %14s %8s\n' "CPU time of all threads to that frame, ms" \
    "$(field cpu_ms 2 "$startup")" "$(field cpu_ms 3 "$startup")" "$(field cpu_ms 4 "$startup")"
echo "  (yardstick: minimal Qt Widgets window; $starts alternating starts each)"
printf '%-44s %12s %14s %8s %8s\n' "click to result's pixels, us" \
    "$(field click_us 2 "$click_p")" "$(field click_us 2 "$click_qt")" "" "< 2000"
printf '%-44s %12s %14s\n' "  10th-90th percentile, us" \
    "$(field click_us 3 "$click_p")-$(field click_us 4 "$click_p")" \
    "$(field click_us 3 "$click_qt")-$(field click_us 4 "$click_qt")"
printf '%-44s %12s %14s\n' "  first click of a process, us" \
    "$(field click_first_us 2 "$click_p")" "$(field click_first_us 2 "$click_qt")"
printf '%-44s %12s %14s\n' "  bare Xlib client (X server's part), us" "" "$(field click_us 2 "$click_x")"
echo "  (yardstick: the same three controls in plain Qt Widgets; $clicks clicks each, the first left out)"

echo
echo "== pastes under Xvfb, one process each: Pellmora's box, then a bare line edit (the bare"
echo "== one only to 10^6: 10^7 keep it busy for minutes); the clipboard held by the program"
echo "== itself (own) or by xclip (external, fetched from the X server as from another program)"
printf '%-6s %-8s %10s %8s %12s %12s %10s %10s %10s\n' "box" "clipboard" "characters" "paste" "paste ms" \
    "frame ms" "idle CPU %" "RSS KiB" "after KiB"
# One X server for all pastes; a fresh process for each.
on_x bash -c '
    paste() { LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$0/bench/paste_bench" "$@" | grep -v "^#"; }
    for n in 1000 10000 100000 1000000 10000000; do
        paste "$n"
        head -c "$n" /dev/zero | tr "\0" 7 | xclip -selection clipboard -i
        paste "$n" external
    done
    for n in 1000 10000 100000 1000000; do
        paste "$n" plain
    done' "$bin"
