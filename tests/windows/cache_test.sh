#!/usr/bin/env bash
# The Windows build's cache (scripts/windows-cache.sh) with a stand-in for
# the Qt build, as several runs of scripts/windows.sh meet it: two runs at
# once build one entry, once, and the second uses it only when it is whole;
# a build that fails, is interrupted or killed leaves no entry, and the
# folder it worked in is gone by the next build at the latest.
#   cache_test.sh SCRIPTS_DIR
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=/dev/null
source "$1/windows-cache.sh"
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT
prefix=$cache/qt-1

# make_fake SECONDS WORK: a build of SECONDS that notes each start, with an
# entry whose file "complete" is written last, after the rest of it.
make_fake() {
    echo "start $BASHPID" >>"$cache/builds"
    mkdir -p "$2/stage$prefix/lib"
    echo half >"$2/stage$prefix/lib/part"
    sleep "$1"
    echo whole >"$2/stage$prefix/complete"
}
make_failing() {
    mkdir -p "$1/stage$prefix"
    echo "the build's log" >"$1/build.log"
    return 1
}
# The entries of the cache besides its lock and the test's own notes.
entries() { (cd "$cache" && find . -mindepth 1 -maxdepth 1 ! -name lock ! -name builds ! -name '*.out' | sort); }
# Whether a run uses a whole entry: done there when it gets the path.
use() {
    local got
    got=$(cache_entry "$cache" "$prefix" complete "$@")
    [[ $got == "$prefix" && -f $got/complete && -f $got/lib/part ]] || fail "a run got '$got', no whole entry"
}

# started_build: waits until a build has started.
started_build() {
    for _ in $(seq 100); do
        [[ -f $cache/builds ]] && return
        sleep 0.1
    done
    fail "the build did not start"
}

# Two runs at once: one builds while the other waits, then both have it.
use make_fake 2 >"$cache/1.out" 2>&1 &
first=$!
started_build
use make_fake 2 >"$cache/2.out" 2>&1 &
second=$!
wait "$first" || fail "the first run failed: $(cat "$cache/1.out")"
wait "$second" || fail "the second run failed: $(cat "$cache/2.out")"
(($(wc -l <"$cache/builds") == 1)) || fail "two runs at once built $(wc -l <"$cache/builds") times"
grep -q 'Waiting for the other run' "$cache/2.out" || fail "the second run did not wait: $(cat "$cache/2.out")"
[[ $(entries) == ./qt-1 ]] || fail "the cache holds $(entries | tr '\n' ' ') besides the entry"
echo "two runs at once: one build, the second waited for it"

# A failed build: no entry, and its folder with its log only until the next
# build.
rm -rf "$prefix" "$cache/builds"
if cache_entry "$cache" "$prefix" complete make_failing >/dev/null 2>&1; then
    fail "a failed build succeeded"
fi
[[ ! -e $prefix ]] || fail "a failed build left an entry"
[[ -f $(echo "$cache"/qt-1.*.work/build.log) ]] || fail "a failed build left no log: $(entries | tr '\n' ' ')"
use make_fake 0 2>/dev/null
[[ $(entries) == ./qt-1 ]] || fail "the next build left $(entries | tr '\n' ' ')"
echo "a failed build: no entry, its log until the next build"

# Interrupted (TERM to the run's processes, as a stopped CI job or an
# interrupted Debian root sends it) and killed outright: no entry, and no
# folder left by the interrupted run; the killed one's goes with the next
# build. Each run is a process group of its own, so that the signal reaches
# all of it.
export -f make_fake
export cache prefix
for signal in TERM KILL; do
    rm -rf "$prefix" "$cache/builds"
    setsid bash -c 'source "$1/windows-cache.sh" && cache_entry "$cache" "$prefix" complete make_fake 30' \
        bash "$1" >/dev/null 2>&1 &
    run=$!
    started_build
    kill "-$signal" -- "-$run"
    if { wait "$run"; } 2>/dev/null; then
        fail "the run survived SIG$signal"
    fi
    # The maker itself (a subshell of the run) may still be cleaning up.
    maker=$(awk '{ print $2 }' "$cache/builds")
    for _ in $(seq 100); do
        kill -0 "$maker" 2>/dev/null || break
        sleep 0.1
    done
    [[ ! -e $prefix ]] || fail "SIG$signal left an entry"
    if [[ $signal == TERM ]]; then
        [[ -z $(entries) ]] || fail "SIGTERM left $(entries | tr '\n' ' ')"
    fi
    use make_fake 0 2>/dev/null
    [[ $(entries) == ./qt-1 ]] || fail "the build after SIG$signal left $(entries | tr '\n' ' ')"
done
echo "interrupted or killed: no entry; no folder after the next build"
