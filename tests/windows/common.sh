# shellcheck shell=bash
# Sourced by the Windows tests: Wine without its debug chatter and without
# its offers to install Mono and Gecko, which Pellmora needs neither of.
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

wine_fonts=/usr/share/wine/fonts

# windows_path /unix/path: the same file as Wine's Z: drive names it.
windows_path() {
    local path=${1//\//\\}
    printf 'Z:%s' "$path"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# use_prefix DIR [fresh]: WINEPREFIX=DIR, made now if missing (or anew).
# A prefix remembers whether it was made on a display; one made without a
# display never shows a window later, so the tests with windows make their
# own prefixes under Xvfb.
use_prefix() {
    WINEPREFIX=$(realpath -m "$1")
    export WINEPREFIX
    if [[ ${2:-} == fresh ]]; then
        rm -rf "$WINEPREFIX"
    fi
    if [[ ! -f $WINEPREFIX/.made ]]; then
        mkdir -p "$(dirname "$WINEPREFIX")"
        wineboot --init >/dev/null 2>&1
        # The Windows fonts Wine brings, where Windows keeps its own: Debian's
        # Wine does not look for them where fonts-wine puts them.
        ln -sf "$wine_fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
        touch "$WINEPREFIX/.made"
    fi
}

# installer_session PREFIX INSTALLER.exe: the installer tests' set-up. A
# fresh Wine prefix PREFIX; a folder of the test's own, $work; $pid, for the
# program the test starts in the background; on exit that program killed,
# Wine's server ended and $work removed. And the names they share: $setup,
# the installer as a Windows command line names it, $default_dir, where it
# installs unless told otherwise, and $key, its Add/Remove entry.
installer_session() {
    use_prefix "$1" fresh
    # shellcheck disable=SC2034 # for the tests that source this
    {
        work=$(mktemp -d)
        pid=
        setup="\"$(windows_path "$2")\""
        default_dir='C:\Program Files\Pellmora'
        key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellmora'
    }
    trap installer_session_end EXIT
}

installer_session_end() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}

# The window of a started program, once it is shown.
pellmora_window() {
    timeout 60 xdotool search --sync --onlyvisible --name '^NTC  Pellmora$' | head -n 1
}

# A Windows program's exit code is read as Windows keeps it, through
# launch.exe (launch.cpp), never from the status Wine's process ends with.
#
# exit_code LAUNCH.exe COMMAND_LINE: runs the command line to its end and
# prints its exit code.
exit_code() {
    local code
    code=$(wine "$1" "$2" | tr -d '\r') || true
    [[ $code =~ ^[0-9]+$ ]] || fail "no exit code from $2"
    echo "$code"
}

# start_windows LAUNCH.exe COMMAND_LINE FILE: starts the command line in the
# background, its exit code to go to FILE; $! is the process to wait for.
start_windows() {
    wine "$1" "$2" >"$3" &
}

# wait_for_exit PID FILE: the exit code of the program start_windows started
# as PID, once it has ended within 20 s, or a failure.
wait_for_exit() {
    local pid=$1 file=$2 code
    for _ in $(seq 200); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" || true
            code=$(tr -d '\r' <"$file")
            [[ $code =~ ^[0-9]+$ ]] || fail "the program left no exit code"
            echo "$code"
            return
        fi
        sleep 0.1
    done
    fail "program still running 20 s after Alt+P, B"
}

# The installers' pages, read and answered as a user does; $windowtexts is
# windowtexts.exe, $pid the run start_windows started.
# wait_for TEXT: until a window says TEXT (windowtexts.cpp: the texts of the
# windows shown, one a line); then what they all say.
wait_for() {
    local said=
    for _ in $(seq 120); do
        # shellcheck disable=SC2154 # windowtexts is the calling test's
        said=$(wine "$windowtexts" | tr -d '\r')
        if grep -qF -- "$1" <<<"$said"; then
            echo "$said"
            return
        fi
        sleep 0.5
    done
    fail "no window says \"$1\"; they say: $said"
}
# press CAPTION KEY...: the keys to the newest window whose caption begins
# so (a page's caption may end in a blank).
press() {
    local caption=$1 window
    shift
    window=$(xdotool search --onlyvisible --name "^$caption" | sort -n | tail -n 1) || true
    [[ -n $window ]] || fail "no window \"$caption\""
    xdotool windowfocus --sync "$window" key --delay 150 "$@"
}
# ends CODE FILE: the run that start_windows started ends with that exit code.
ends() {
    local code
    code=$(wait_for_exit "$pid" "$2")
    pid=
    [[ $code -eq $1 ]] || fail "ended with exit code $code, not $1"
}
