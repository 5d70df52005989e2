#!/usr/bin/env bash
# What the installer and Uninstall.exe must not take on trust (run under
# xvfb-run), each case read as Windows keeps its exit code and checked to
# leave the prefix as it was: files, registry, shortcut.
# - A folder of someone else's (a stand-in Uninstall.exe, which leaves a
#   mark if run, and a DLL of Pellmora's name): the installer refuses it,
#   exit code 3, and runs nothing of it; upgrading an installation whose
#   Uninstall.exe was replaced runs nothing either.
# - A /D that cannot be used (forward slashes, relative, a drive's top, a
#   network path, ..): exit code 87, nothing written, and interactive, a
#   box that says why.
# - A damaged installer (one byte changed): NSIS's own check, exit code 2.
# - Uninstall.exe copied elsewhere, Uninstall.dat run for another folder:
#   exit code 1605, nothing changed; Uninstall.dat replaced by a stand-in
#   or damaged: exit code 2, nothing run.
# - Uninstall.exe's options in either order, silent all the same.
# - A second run while an install or an uninstall is under way: exit code
#   1618, nothing changed.
#   installer_trust_test.sh STATE_DIR INSTALLER.exe LAUNCH.exe STANDIN.exe WINDOWTEXTS.exe
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
state=$1 installer=$2 launch=$3 standin=$4 windowtexts=$5
use_prefix "$state/prefix-trust" fresh
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

drive=$WINEPREFIX/drive_c
setup="\"$(windows_path "$installer")\""
default_dir='C:\Program Files\Pellmora'
dir=$drive/Program\ Files/Pellmora

# What the prefix holds, asked while Wine runs (a run under way keeps the
# Wine server going, so its registry files lag): every file outside Wine's
# own windows folder and the temporary folders, with its sum, every
# Add/Remove entry, and the files Windows is to delete when it restarts.
prefix_state() {
    (cd "$drive" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | sort)
    (cd "$drive" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -type f -print0 |
        sort -z | xargs -0 sha256sum)
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | tr -d '\r'
    wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations 2>/dev/null |
        tr -d '\r' || true
}
# changes_nothing CODE COMMAND_LINE: the command line ends with CODE, runs
# no stand-in and leaves the prefix as it was.
changes_nothing() {
    local code
    prefix_state >"$work/before"
    code=$(timeout 120 wine "$launch" "$2" | tr -d '\r') || true
    [[ $code == "$1" ]] || fail "$2 ended with exit code ${code:-none}, not $1"
    if find "$drive" -name '*.ran' | grep .; then
        fail "$2 ran the stand-in above"
    fi
    prefix_state | diff "$work/before" - >&2 || fail "$2 changed the prefix (above)"
    echo "$2: exit code $1, nothing run, nothing changed"
}
run() {
    local code
    code=$(exit_code "$launch" "$2")
    [[ $code -eq $1 ]] || fail "$2 ended with exit code $code, not $1"
}

# Someone else's folder, nothing installed yet.
mkdir -p "$drive/Tools"
cp "$standin" "$drive/Tools/Uninstall.exe"
echo "someone else's" >"$drive/Tools/Qt6Core.dll"
changes_nothing 3 "$setup /S /D=C:\\Tools"

# Folders that cannot be used as they are given.
# shellcheck disable=SC1003 # C:\ is a drive's top, no escape
for folder in 'C:/Tools/Pellmora' 'Tools\Pellmora' 'C:\' 'C:' '\\server\share\Pellmora' 'C:\Tools\..\Pellmora'; do
    changes_nothing 87 "$setup /S /D=$folder"
done
start_windows "$launch" "$setup /D=C:/Tools/Pellmora" "$work/setup-exit"
pid=$!
wait_for 'cannot be installed in "C:/Tools/Pellmora" (/D=): the folder must be given in full' >/dev/null
press 'Pellmora Setup' Return
ends 87 "$work/setup-exit"
echo "interactive, /D=C:/Tools/Pellmora: a box says why, exit code 87"

# One byte changed in the installer's data.
cp "$installer" "$work/damaged.exe"
size=$(stat -c %s "$installer")
printf '\xA5' | dd of="$work/damaged.exe" bs=1 seek=$((size / 2)) conv=notrunc status=none
changes_nothing 2 "\"$(windows_path "$work/damaged.exe")\" /S"

run 0 "$setup /S"
# Copies of the uninstaller elsewhere, beside a pellmora.exe of the user's,
# and Uninstall.dat for another folder.
mkdir -p "$drive/Elsewhere"
cp "$dir/Uninstall.exe" "$dir/Uninstall.dat" "$drive/Elsewhere/"
echo "the user's" >"$drive/Elsewhere/pellmora.exe"
changes_nothing 1605 '"C:\Elsewhere\Uninstall.exe" /S'
changes_nothing 1605 '"C:\Elsewhere\Uninstall.dat" /S _?=C:\Elsewhere'
changes_nothing 1605 "\"$default_dir\\Uninstall.dat\" /S _?=C:\\Elsewhere"
changes_nothing 1605 "\"$default_dir\\Uninstall.exe\" /S _?=C:\\Elsewhere"

# Uninstall.dat replaced by a program that claims to uninstall, or damaged.
cp "$dir/Uninstall.dat" "$work/Uninstall.dat"
cp "$standin" "$dir/Uninstall.dat"
changes_nothing 2 "\"$default_dir\\Uninstall.exe\" /S"
cp "$work/Uninstall.dat" "$dir/Uninstall.dat"
size=$(stat -c %s "$dir/Uninstall.dat")
printf '\xA5' | dd of="$dir/Uninstall.dat" bs=1 seek=$((size / 2)) conv=notrunc status=none
changes_nothing 2 "\"$default_dir\\Uninstall.exe\" /S"
cp "$work/Uninstall.dat" "$dir/Uninstall.dat"

# A second run while one is under way: an installer waiting on its first
# page, an uninstaller on its confirmation.
start_windows "$launch" "$setup" "$work/setup-exit"
pid=$!
wait_for "Welcome to Pellmora Setup" >/dev/null
changes_nothing 1618 "$setup /S"
changes_nothing 1618 "\"$default_dir\\Uninstall.exe\" /S"
changes_nothing 1618 "\"$default_dir\\Uninstall.dat\" /S _?=$default_dir"
press 'Pellmora Setup' Escape
wait_for "Are you sure you want to quit" >/dev/null
press 'Pellmora Setup' Return
ends 1 "$work/setup-exit"
start_windows "$launch" "\"$default_dir\\Uninstall.exe\"" "$work/uninstall-exit"
pid=$!
wait_for "&Uninstall" >/dev/null
changes_nothing 1618 "\"$default_dir\\Uninstall.exe\" /S"
changes_nothing 1618 "$setup /S"
press 'Pellmora Uninstall' Escape
ends 1 "$work/uninstall-exit"
echo "while an install or an uninstall waits on its page: exit code 1618 for the second, nothing changed"

# The installed Uninstall.exe replaced by a stand-in: an upgrade runs it
# not, and takes the installed version's place.
cp "$standin" "$dir/Uninstall.exe"
run 0 "$setup /S"
if find "$drive" -name '*.ran' | grep .; then
    fail "the upgrade ran the stand-in above"
fi
cmp -s "$dir/Uninstall.exe" "$standin" && fail "the upgrade left the stand-in as Uninstall.exe"
echo "an upgrade over a replaced Uninstall.exe: exit code 0, the stand-in not run"

# Uninstall.exe's options in either order: silent both times.
run 0 "\"$default_dir\\Uninstall.exe\" _?=$default_dir /S"
[[ ! -e $dir ]] || fail "\"...\\Uninstall.exe\" _?=... /S left $(find "$dir" | head -n 3)"
run 0 "$setup /S"
run 0 "\"$default_dir\\Uninstall.exe\" /S _?=$default_dir"
[[ ! -e $dir ]] || fail "\"...\\Uninstall.exe\" /S _?=... left $(find "$dir" | head -n 3)"
echo "Uninstall.exe _?=FOLDER /S and /S _?=FOLDER: silent, exit code 0, all of it gone"
