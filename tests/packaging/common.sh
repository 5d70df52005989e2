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

# Whether appstreamcli's findings pass, given its exit status and output:
# no error and no warning. The project has no public address, so its
# metadata names no homepage and none may be invented; AppStream 1.0 warns
# url-homepage-missing for that, fails the validation for it, and that one
# finding is accepted.
appstream_passes() {
    local status=$1 output=$2 homepage=': url-homepage-missing( |$)'
    # validate-tree indents its findings under each file's name.
    grep -E '^ *[EW]: ' <<<"$output" | grep -Evq "$homepage" && return 1
    # A failure with no finding of its own, an unreadable file say, is one.
    ((status == 0)) || grep -Eq "^ *W: .*$homepage" <<<"$output"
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
