# shellcheck shell=bash
# Sourced by the packaging tests.

# A test whose tool is missing is reported as skipped (CTest's
# SKIP_RETURN_CODE), not failed: test.sh installs every one of them.
need() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIPPED: $tool is not installed (test.sh installs it)"
            exit 77
        fi
    done
}

faults=0
fault() {
    echo "FAULT: $*"
    faults=$((faults + 1))
}

finish() {
    if ((faults > 0)); then
        exit 1
    fi
    echo "ok"
}
