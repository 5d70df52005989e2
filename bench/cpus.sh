# shellcheck shell=bash
# Sourced by bench/run.sh and bench/windows.sh: bench_cpus prints the
# processors (a taskset list) that the programs measured, the probe and the
# X server share: BENCH_CPUS, or else the last four (all of them on a
# smaller machine), for fewer migrations and steadier figures.
bench_cpus() {
    local n
    n=$(nproc)
    echo "${BENCH_CPUS:-"$((n > 4 ? n - 4 : 0))-$((n - 1))"}"
}
