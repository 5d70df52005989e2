#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks into build-bench/ and prints
# every figure of bench/README.md: the arithmetic and the window's pieces in
# nanoseconds, then start-up, peak memory and click-to-result under Xvfb, and
# pastes of 10^3 to 10^7 characters. With --build-only it stops after the
# build (CI: the benchmarks still build, without warnings); with --startup it
# measures the start-up alone.
#   BENCH_ROUNDS   alternating starts of Pellmora and its yardstick per batch
#                  (default 31)
#   BENCH_BATCHES  batches of them (default 3)
#   BENCH_CLICKS   clicks per program (default 60)
#   BENCH_CPUS     processors for Xvfb, the probe and the programs (taskset
#                  list; default the last four, see bench/cpus.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-} in
    "" | --build-only | --startup) ;;
    *) echo "usage: bench/run.sh [--build-only | --startup]" >&2; exit 2 ;;
esac
source scripts/setup.sh bench x11
source bench/cpus.sh

cmake --preset bench >/dev/null
cmake --build --preset bench
if [[ ${1:-} == --build-only ]]; then
    exit 0
fi

rounds=${BENCH_ROUNDS:-31}
batches=${BENCH_BATCHES:-3}
clicks=${BENCH_CLICKS:-60}
bin="build-bench"
cpus=$(bench_cpus)
on_x() { taskset -c "$cpus" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@" 2>/dev/null; }
field() { awk -v key="$1" -v n="$2" '$1 == key { print $n }' <<<"$3"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), probes on CPUs $cpus"
echo "   load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# Start-up: each batch alternates starts of Pellmora and of the yardstick,
# the minimal Qt Widgets window, from exec to the first painted frame.
startup_batches() {
    local yardstick=$1 batch out times=() memories=()
    printf '%-6s %-24s %-24s %7s   %-21s %-21s %7s\n' "batch" "Pellmora ms" "yardstick ms" "ratio" \
        "Pellmora MiB" "yardstick MiB" "ratio"
    for ((batch = 1; batch <= batches; batch++)); do
        out=$(LC_ALL=C.UTF-8 on_x "$bin/bench/probe" startup "$rounds" "$bin/app/pellmora" "$bin/bench/$yardstick")
        printf '%-6s %-24s %-24s %7s   %-21s %-21s %7s\n' "$batch" \
            "$(field startup_ms 2 "$out")/$(field startup_ms 3 "$out")/$(field startup_ms 4 "$out")" \
            "$(field startup_ms 5 "$out")/$(field startup_ms 6 "$out")/$(field startup_ms 7 "$out")" \
            "$(field startup_ms 8 "$out")" \
            "$(field peak_mib 2 "$out")/$(field peak_mib 3 "$out")/$(field peak_mib 4 "$out")" \
            "$(field peak_mib 5 "$out")/$(field peak_mib 6 "$out")/$(field peak_mib 7 "$out")" \
            "$(field peak_mib 8 "$out")"
        times+=("$(field startup_ms 8 "$out")")
        memories+=("$(field peak_mib 8 "$out")")
    done
    echo "median of the batches' ratios: start-up $(printf '%s\n' "${times[@]}" | median)," \
        "peak memory $(printf '%s\n' "${memories[@]}" | median)"
}

echo "== start-up under Xvfb, exec to first painted frame and peak memory (VmHWM) then, min/median/max"
echo "   yardstick: minimal Qt Widgets window (label, line edit, button); goal: both ratios <= 1.10"
echo "   $batches batches of $rounds alternating rounds"
startup_batches minimal_window
echo
echo "   for comparison, one empty QWidget (draws no text, so it never sets up fontconfig or FreeType)"
batches=1 startup_batches bare_window
echo "   load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
if [[ ${1:-} == --startup ]]; then
    exit 0
fi
echo

echo "== arithmetic, ns per call"
"$bin/bench/arithmetic_bench" --benchmark_color=false 2>/dev/null | sed -n '/^Benchmark/,$p'
echo
echo "== the window's own work on Qt's offscreen platform, ns per call"
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$bin/bench/window_bench" --benchmark_color=false 2>/dev/null \
    | sed -n '/^Benchmark/,$p'
echo

click_x=$(on_x "$bin/bench/probe" click "$clicks" "$bin/bench/x_click")
click_qt=$(on_x "$bin/bench/probe" click "$clicks" "$bin/bench/qt_click")
click_p=$(LC_ALL=C.UTF-8 on_x "$bin/bench/probe" click "$clicks" "$bin/app/pellmora")

echo "== under Xvfb: a click, Pellmora against its yardsticks"
printf '%-44s %12s %14s %8s\n' "measure (median)" "Pellmora" "yardstick" "goal"
printf '%-44s %12s %14s %8s\n' "click to result's pixels, us" \
    "$(field click_us 2 "$click_p")" "$(field click_us 2 "$click_qt")" "< 2000"
printf '%-44s %12s %14s\n' "  10th-90th percentile, us" \
    "$(field click_us 3 "$click_p")-$(field click_us 4 "$click_p")" \
    "$(field click_us 3 "$click_qt")-$(field click_us 4 "$click_qt")"
printf '%-44s %12s %14s\n' "  first click of a process, us" \
    "$(field click_first_us 2 "$click_p")" "$(field click_first_us 2 "$click_qt")"
printf '%-44s %12s %14s\n' "  bare Xlib client (X server's part), us" "" "$(field click_us 2 "$click_x")"
echo "  (yardstick: the same three controls in plain Qt Widgets; $clicks clicks each, the first left out)"

echo
echo "== pastes under Xvfb, one process each: Pellmora's box, then a bare line edit (the bare"
echo "== one only to 10^6: 10^7 keep it busy for minutes), then a bare one limited by a validator"
echo "== alone; the clipboard held by the program itself (own) or by xclip (external, fetched"
echo "== from the X server as from another program)"
printf '%-9s %-8s %10s %8s %12s %12s %10s %10s %10s\n' "box" "clipboard" "characters" "paste" "paste ms" \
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
    done
    for n in 10000 100000 1000000 10000000; do
        paste "$n" validated
    done' "$bin"
