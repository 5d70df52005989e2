#!/usr/bin/env bash
# Counts, rather than times, what Pellmora costs beyond its yardsticks, from
# exec to the first frame and per command, and prints each figure as
# Pellmora's, the yardstick's and their ratio, the median of the rounds
# (with their range). With --check it then holds the figures to this
# release's lines of bench/budget.txt and fails where one exceeds its budget.
#   COST_ROUNDS  rounds (default 3)
#   COST_CPU     the processor the programs run on (default the last one
#                this shell may use)
#   COST_KEEP    a folder to keep the last round's callgrind and massif
#                output in, for callgrind_annotate and ms_print
#
# Every program runs under Xvfb in a fixed environment (nothing inherited
# but PATH; Qt's hash seed 0, no session bus, a fresh home, the C.UTF-8
# locale, no address randomisation), on one processor, with
# build-bench/bench/libcosthook.so preloaded: it ends the program at its
# first frame, or drives the commands in-process (costhook.cpp).
#   instructions  callgrind, exec to the first frame (yardstick: the minimal
#                 window), a warm Calculate from its click to its repaint
#                 (yardstick: the plain-Qt click window) and a warm unit
#                 switch (Pellmora's alone)
#   heap peak     massif's exact peak (requested and its overhead), bytes
#   file calls    strace: the calls that take a file name, every thread
#   relocations   the dynamic relocations of every object loaded by then
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
case ${1:-} in
    "") ;;
    --check) check=1 ;;
    *) echo "usage: bench/cost.sh [--check]" >&2; exit 2 ;;
esac
source scripts/setup.sh bench x11 cost
cmake --preset bench >/dev/null
cmake --build --preset bench --target pellmora minimal_window qt_click costhook

rounds=${COST_ROUNDS:-3}
allowed=$(taskset -pc $$ | sed 's/.*: //')
cpu=${COST_CPU:-${allowed##*[,-]}}
bin=$PWD/build-bench
hook=$bin/bench/libcosthook.so
pellmora=$bin/app/pellmora
minimal=$bin/bench/minimal_window
click=$bin/bench/qt_click
work=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-cost.XXXXXX")
xvfb=''
cleanup() {
    [[ -z $xvfb ]] || kill "$xvfb" 2>/dev/null || true
    if [[ -n ${COST_KEEP:-} ]]; then
        mkdir -p "$COST_KEEP"
        cp "$work"/callgrind.* "$work"/*.massif "$COST_KEEP"/ 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { echo "cost: Xvfb did not start" >&2; exit 1; }
display=:$(cat "$work/display")

# run PROGRAM [VAR=VALUE...] -- COMMAND...: COMMAND in the fixed environment
# with the hook preloaded; its standard error into $work/PROGRAM.log.
run() {
    local name=$1 home
    shift
    local vars=()
    while [[ $1 != -- ]]; do
        vars+=("$1")
        shift
    done
    shift
    home=$(mktemp -d "$work/home.XXXXXX")
    mkdir -m 700 "$home/run"
    env -i PATH="$PATH" DISPLAY="$display" HOME="$home" XDG_RUNTIME_DIR="$home/run" LC_ALL=C.UTF-8 \
        QT_HASH_SEED=0 QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "${vars[@]}" \
        taskset -c "$cpu" setarch "$(uname -m)" -R "$@" 2>>"$work/$name.log" >/dev/null ||
        { echo "cost: $name failed:" >&2; tail -20 "$work/$name.log" >&2; exit 1; }
}

# callgrind's count of one dump, named by its trigger.
dumped() {
    grep -l "^desc: Trigger: Client Request: $2\$" "$1".* | xargs -r awk '/^summary:/ { print $2 }'
}

# record FIGURE PROGRAM VALUE: one figure of one round.
record() { echo "$1 $2 $3" >>"$work/figures"; }

count() {
    local program=$1 name=$2 commands=$3 out
    out=$work/callgrind.$name
    rm -f "$out".*
    run "$name" LD_PRELOAD="$hook" COST_COMMANDS="$commands" -- \
        valgrind --tool=callgrind --dump-instr=no --callgrind-out-file="$out.%p" "$program"
    case $name in
        pellmora) record startup_instructions pellmora "$(dumped "$out" first-frame)"
                  record calculate_instructions pellmora "$(dumped "$out" calculate)"
                  record switch_instructions pellmora "$(dumped "$out" switch)" ;;
        minimal) record startup_instructions yardstick "$(dumped "$out" first-frame)" ;;
        click) record calculate_instructions yardstick "$(dumped "$out" calculate)" ;;
    esac
}

to_first_frame() {
    local program=$1 who=$2 out=$work/$2
    rm -f "$out".massif
    run "$who" LD_PRELOAD="$hook" -- valgrind --tool=massif --peak-inaccuracy=0 --massif-out-file="$out.massif" "$program"
    record heap_peak "$who" "$(awk -F= '/^mem_heap_B=/ { heap = $2 }
        /^mem_heap_extra_B=/ { if (heap + $2 > peak) peak = heap + $2 } END { print peak }' "$out.massif")"
    run "$who" -- strace -f -qq -c -e trace=%file -o "$out.strace" -E LD_PRELOAD="$hook" "$program"
    record file_calls "$who" "$(awk '$NF == "total" { print $4 }' "$out.strace")"
    : >"$work/$who.log"
    run "$who" LD_PRELOAD="$hook" COST_RELOCATIONS=1 -- "$program"
    record relocations "$who" "$(awk '$1 == "relocations" { print $2 }' "$work/$who.log")"
}

echo "== counting on processor $cpu, $rounds rounds"
start=$SECONDS
for ((round = 1; round <= rounds; round++)); do
    count "$pellmora" pellmora calculate,switch
    count "$minimal" minimal ""
    count "$click" click calculate
    to_first_frame "$pellmora" pellmora
    to_first_frame "$minimal" yardstick
done
echo "   took $((SECONDS - start)) s"

# Median and range of each figure, then the ratio of the medians.
summary=$(awk '
    { values[$1 " " $2] = values[$1 " " $2] " " $3 }
    END {
        for (key in values) {
            n = split(substr(values[key], 2), v, " ")
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            median = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            printf "%s %.0f %s %s\n", key, median, v[1], v[n]
        }
    }' "$work/figures" | sort)
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
echo "== Debian $release: Pellmora, yardstick, ratio (medians; min-max over the rounds)"
printf '%-24s %-34s %-34s %s\n' figure Pellmora yardstick ratio
results=$(awk '
    { median[$1, $2] = $3; range[$1, $2] = $4 "-" $5; figures[$1] = 1 }
    END {
        for (f in figures) {
            p = median[f, "pellmora"]; y = median[f, "yardstick"]
            ratio = (y != "") ? sprintf("%.4f", p / y) : "-"
            printf "%-24s %-34s %-34s %s\n", f, p " (" range[f, "pellmora"] ")",
                (y != "") ? y " (" range[f, "yardstick"] ")" : "-", ratio
        }
    }' <<<"$summary" | sort)
echo "$results"

((check)) || exit 0
echo "== budgets: bench/budget.txt, Debian $release"
# Each budget line: release, figure, what is held (the ratio, or Pellmora's
# own figure), the most it may be.
status=0 held=0
while read -r budget_release figure what limit; do
    [[ $budget_release == "$release" ]] || continue
    held=$((held + 1))
    value=$(awk -v f="$figure" -v what="$what" '$1 == f { print (what == "ratio") ? $NF : $2 }' <<<"$results")
    if [[ -z $value || $value == - ]]; then
        echo "FAULT: no figure $figure $what was counted"
        status=1
    elif awk -v v="$value" -v l="$limit" 'BEGIN { exit !(v + 0 > l + 0) }'; then
        echo "FAULT: $figure $what is $value, over its budget of $limit"
        status=1
    else
        echo "ok: $figure $what $value <= $limit"
    fi
done < <(grep -v '^\s*#' bench/budget.txt | grep -v '^\s*$')
if ((held == 0)); then
    echo "FAULT: bench/budget.txt has no budget for Debian $release (see its head for how to set one)"
    status=1
fi
exit "$status"
