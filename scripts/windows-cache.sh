# shellcheck shell=bash
# Sourced by scripts/windows.sh: the entries of the Windows build's cache
# (the Windows Qt, GoogleTest), each made once and then shared by every run.
#
#   cache_entry CACHE PREFIX DONE MAKE...
#       Prints PREFIX once it holds a finished entry, that is once the file
#       PREFIX/DONE exists. Without one, it runs MAKE... WORK with a fresh
#       folder WORK inside CACHE; MAKE builds there and installs the entry
#       into WORK/stage/PREFIX, which becomes PREFIX only when MAKE has
#       succeeded, so that no run ever sees a half entry.
#       One maker at a time in a cache, as for the Debian roots: a second
#       run waits for the first, then finds the entry made (it never
#       replaces one that a run may be using). The WORK folder goes when
#       MAKE has succeeded or is interrupted; one left behind by a failed
#       build (with its logs) or by a run that was killed outright is
#       removed by the next maker.

cache_entry() (
    set -euo pipefail
    local cache=$1 prefix=$2 done=$3
    shift 3
    if [[ -f $prefix/$done ]]; then
        echo "$prefix"
        return
    fi
    exec 9>"$cache/lock"
    if ! flock --nonblock 9; then
        echo "Waiting for the other run that is building into $cache" >&2
        flock 9
    fi
    if [[ -f $prefix/$done ]]; then
        echo "$prefix"
        return
    fi
    # Under the lock no other maker runs: a work folder there now is one
    # that a failed or killed run left (the last two patterns are those of
    # earlier versions of this script).
    local stale
    for stale in "$cache"/*.work "$cache"/qt-build.* "$cache"/googletest-build.*; do
        if [[ -d $stale ]]; then
            echo "Removing $stale, left by an earlier build" >&2
            rm -rf "$stale"
        fi
    done
    local work
    work=$(mktemp -d --suffix=.work "$cache/$(basename "$prefix").XXXXXX")
    trap 'rm -rf "$work"; exit 130' INT
    trap 'rm -rf "$work"; exit 143' TERM
    trap '(($? == 0)) || echo "$work stays, with its logs, until the next build" >&2' EXIT
    "$@" "$work" >&2
    [[ -f $work/stage$prefix/$done ]] || { echo "$* left no $done in $work/stage$prefix" >&2; return 1; }
    # A folder at PREFIX without DONE is no entry, and nothing uses it.
    rm -rf "$prefix"
    mv "$work/stage$prefix" "$prefix"
    rm -rf "$work"
    echo "$prefix"
)
