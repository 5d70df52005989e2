# shellcheck shell=bash
# Sourced by the scripts that build: installs the Debian packages that are
# missing (scripts/packages.list), those of the build and of the program at
# run time, and those of each purpose named.
#   source scripts/setup.sh [PURPOSE...]
# Then the build's and CTest's parallel jobs are the processors this shell
# may use (as make would not choose by itself), unless already set.

source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
pellmora_install build runtime runtime-recommended "$@"

: "${CMAKE_BUILD_PARALLEL_LEVEL:=$(nproc)}" "${CTEST_PARALLEL_LEVEL:=$(nproc)}"
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

# cmake --workflow --preset PRESET (see CMakePresets.json), and then why each
# test that CTest's summary lists as skipped did not run, as its output (in
# BUILD_DIR's test log) says.
#   pellmora_workflow PRESET BUILD_DIR [OPTION...]
pellmora_workflow() {
    local preset=$1 build=$2 status=0
    shift 2
    local log=$build/Testing/Temporary/LastTest.log skipped=''
    rm -f "$log"
    cmake --workflow --preset "$preset" "$@" || status=$?
    if [[ -f $log ]]; then
        skipped=$(awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 } /^SKIPPED: / { print "  " name ": " substr($0, 10) }' "$log")
    fi
    if [[ -n $skipped ]]; then
        echo "Skipped, and why:"
        echo "$skipped"
    fi
    return "$status"
}
