#!/usr/bin/env bash
# The installer and Uninstall.exe where they cannot do their work, silent,
# as a deployment tool runs them (run under xvfb-run, as root or where user
# namespaces are to be had: the drives below are mounts, in a mount
# namespace of the test's own). The installer into a read-only folder,
# folders of 300 and 1,100 characters, a full drive, a drive that fails to
# write half-way through a file, a file it cannot make: each ends with exit
# code 3 and leaves the prefix as it was, no Add/Remove entry, no shortcut,
# no file, no folder. An upgrade that fails at any of its steps (faults.c
# makes the step fail) ends with exit code 3 and leaves the installed
# version as it was, each file, the entry and the shortcut. Uninstall.exe
# where a file cannot be removed ends with exit code 3 and keeps Pellmora
# registered, and once the file can go, removes all of it. On a drive other
# than the temporary folder's, an upgrade is a normal one; Uninstall.exe ends
# with 3010, leaving only its own file beside the folder, under a name of its
# own, for the restart; and a reinstall before that restart loses nothing to
# it.
#   installer_failures_test.sh STATE_DIR INSTALLER.exe LAUNCH.exe
set -euo pipefail
if [[ ${1:-} != --in-namespace ]]; then
    # unchanged: in a chroot, as in a Debian root, / is no mount to change.
    for how in --mount "--map-root-user --mount"; do
        # shellcheck disable=SC2086 # the options, split on purpose
        if unshare $how --propagation unchanged true 2>/dev/null; then
            exec unshare $how --propagation unchanged "$0" --in-namespace "$@"
        fi
    done
    echo "No mount namespace to be had here: skipped"
    exit 77
fi
shift
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
state=$1 installer=$2 launch=$3
use_prefix "$state/prefix-failures" fresh
work=$(mktemp -d)
# The mounts below go into $work; nothing mounted there reaches the mounts
# outside the namespace.
mount --make-rprivate "$(findmnt --noheadings --output TARGET --target "$work")"
cleanup() {
    wineserver -k 2>/dev/null || true
    for mount in "$work"/*; do
        mountpoint -q "$mount" && umount "$mount"
    done
    rm -rf "$work"
}
trap cleanup EXIT

drive=$WINEPREFIX/drive_c
setup="\"$(windows_path "$installer")\""
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellmora'

# A read-only folder C:\RO, a drive of 2 MB (P:) and one of 64 MB (Q:),
# each a file system of its own.
mkdir "$work/read-only" "$work/full" "$work/other"
mount -t tmpfs -o ro,size=64k tmpfs "$work/read-only"
mount -t tmpfs -o size=2m tmpfs "$work/full"
mount -t tmpfs -o size=64m tmpfs "$work/other"
ln -s "$work/read-only" "$drive/RO"
ln -s "$work/full" "$WINEPREFIX/dosdevices/p:"
ln -s "$work/other" "$WINEPREFIX/dosdevices/q:"

# A preload for the Wine server that fails one step of an install.
cc -shared -fPIC -o "$work/faults.so" "$(dirname "$0")/faults.c" -ldl

# What the prefix holds, as installer_test.sh takes it, with the
# temporary folders and the drives P: and Q:.
prefix_state() {
    wineserver -w
    (cd "$drive" && find . -path ./windows -prune -o -print | sort)
    (cd "$work" && find full other | sort)
    for hive in system.reg user.reg; do
        awk '/^\[/ { sub(/\] [0-9]+$/, "]"); key = $0; print key; next }
            /^#/ || !NF { next }
            { print key " " $0 }' "$WINEPREFIX/$hive"
    done | grep -v -E '^\[(Software\\\\Wine|Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\NetworkCards|System\\\\ControlSet001\\\\(Control\\\\(Class|Video|DeviceClasses)|Enum)|[^]]*\\\\Fonts\])'
}
# A folder of LENGTH characters on C:.
long_folder() {
    local folder='C:\Pellmora'
    while ((${#folder} < $1)); do
        folder+='\abcdefghi'
    done
    echo "${folder:0:$1}"
}
# fails WHAT COMMAND_LINE [PREFIX...]: the installer, run as PREFIX... says
# (ulimit, say), ends with exit code 3 and leaves the prefix as it was.
fails() {
    local what=$1 command=$2 code
    shift 2
    prefix_state >"$work/before"
    code=$("$@" exit_code "$launch" "$command")
    [[ $code -eq 3 ]] || fail "$what: exit code $code, not 3"
    prefix_state | diff "$work/before" - >&2 || fail "$what: the prefix is changed (above)"
    echo "$what: exit code 3, nothing left"
}
# with_file_limit COMMAND...: COMMAND where no file can grow past 4 MB, as
# on a drive that fails while a file is written; the Wine server, which
# keeps the registry, starts before, without the limit.
with_file_limit() {
    wineserver -p10
    (
        trap '' XFSZ
        ulimit -f 4096
        "$@"
    )
}

fails "a read-only folder" "$setup /S /D=C:\\RO\\Pellmora"
fails "a folder of 300 characters" "$setup /S /D=$(long_folder 300)"
fails "a folder of 1,100 characters" "$setup /S /D=$(long_folder 1100)"
fails "a full drive" "$setup /S /D=P:\\Pellmora"
fails "a write that fails half-way through Qt6Core.dll" "$setup /S /D=C:\\Half\\Pellmora" with_file_limit
mkdir -p "$drive/Blocked/Pellmora/Qt6Gui.dll"
touch "$drive/Blocked/Pellmora/Qt6Gui.dll/the user's"
fails "a file it cannot make (a folder of its name in the way)" "$setup /S /D=C:\\Blocked\\Pellmora"
rm -r "$drive/Blocked"

# Uninstall.exe where a file cannot be removed (a folder of its name): exit
# code 3, Pellmora stays registered and the entry's command stays, to try
# again; once the file can go, again, and all of it goes.
prefix_state >"$work/before"
code=$(exit_code "$launch" "$setup /S")
[[ $code -eq 0 ]] || fail "the install ended with exit code $code"
notices=$(winepath -u 'C:\Program Files\Pellmora\notices')
rm "$notices/NOTICES.txt"
mkdir -p "$notices/NOTICES.txt"
touch "$notices/NOTICES.txt/in the way"
uninstall='"C:\Program Files\Pellmora\Uninstall.exe" /S'
code=$(exit_code "$launch" "$uninstall")
[[ $code -eq 3 ]] || fail "with a file that cannot go, uninstalling ended with exit code $code, not 3"
wine reg query "$key" >/dev/null 2>&1 || fail "with a file that cannot go, uninstalling removed the Add/Remove entry"
[[ -f $notices/../Uninstall.exe && -f $notices/../Uninstall.dat ]] || fail "with a file that cannot go, uninstalling removed itself"
rm -r "$notices/NOTICES.txt"
code=$(exit_code "$launch" "$uninstall")
[[ $code -eq 0 ]] || fail "once the file could go, uninstalling ended with exit code $code"
# The moved Uninstall.exe went with Wine's restart, at its next session.
wineboot --restart >/dev/null 2>&1
prefix_state | diff "$work/before" - >&2 || fail "uninstalling again left the prefix changed (above)"
echo "a file that cannot be removed: exit code 3, Pellmora stays registered; uninstalled again once it can go"

# An upgrade over the installed version where one of its steps fails, as
# FAULT makes it fail (faults.c) in the Wine server, started for the run:
# exit code 3, and every file, the entry and the shortcut as they were.
#   WHAT | the installer's options | FAULT
dir=$(winepath -u 'C:\Program Files\Pellmora')
programs="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
snapshot() {
    prefix_state
    (cd "$dir" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
    sha256sum "$programs/Pellmora.lnk"
    wine reg query "$key" /s | tr -d '\r'
}
upgrade_faults=(
    "moving the installed notices\NOTICES.txt aside|/S|PELLMORA_FAIL_RENAME=*/Pellmora/notices/NOTICES.txt"
    "writing Qt6Gui.dll|/S|PELLMORA_FAIL_CREATE=*/Pellmora/Qt6Gui.dll"
    "writing Uninstall.dat|/S|PELLMORA_FAIL_CREATE=*/Pellmora/Uninstall.dat"
    "reckoning the sum of Uninstall.dat|/S|PELLMORA_FAIL_CREATE=*/Temp/ns*.tmp/sum"
    "writing the shortcut|/S|PELLMORA_FAIL_CREATE=*/Programs/Pellmora.lnk"
    "writing Qt6Gui.dll into another folder|/S /D=Q:\\Pellmora|PELLMORA_FAIL_CREATE=*/Pellmora/Qt6Gui.dll"
)
code=$(exit_code "$launch" "$setup /S")
[[ $code -eq 0 ]] || fail "the install ended with exit code $code"
for row in "${upgrade_faults[@]}"; do
    IFS='|' read -r what options fault <<<"$row"
    snapshot >"$work/installed"
    wineserver -w
    env "$fault" LD_PRELOAD="$work/faults.so" wineserver -p1
    code=$(exit_code "$launch" "$setup $options")
    [[ $code -eq 3 ]] || fail "an upgrade failing at $what: exit code $code, not 3"
    snapshot | diff "$work/installed" - >&2 || fail "an upgrade failing at $what changed the installed version (above)"
    echo "an upgrade failing at $what: exit code 3; the installed version as it was, files, entry and shortcut"
done
code=$(exit_code "$launch" '"C:\Program Files\Pellmora\Uninstall.exe" /S')
[[ $code -eq 0 ]] || fail "after the failed upgrades, uninstalling ended with exit code $code"
wineboot --restart >/dev/null 2>&1
prefix_state | diff "$work/before" - >&2 || fail "after the failed upgrades, uninstalling left the prefix changed (above)"
echo "after the failed upgrades, the installed version uninstalls: exit code 0, nothing left"

# On another drive than the temporary folder's: an upgrade as anywhere.
# Uninstall.exe cannot move itself into the temporary folder: it moves
# itself beside the folder, under a name of its own, for the restart, and
# the exit code says so. A reinstall before the restart keeps all of its
# files through it.
q_files() { (cd "$work/other" && find . -mindepth 1 | sort); }
code=$(exit_code "$launch" "$setup /S /D=Q:\\Pellmora")
[[ $code -eq 0 ]] || fail "the install on Q: ended with exit code $code"
q_files >"$work/on-q"
code=$(exit_code "$launch" "$setup /S")
[[ $code -eq 0 ]] || fail "the upgrade on Q: ended with exit code $code, not 0"
q_files | diff "$work/on-q" - >&2 || fail "the upgrade on Q: left other files (above)"
wine reg query "$key" /v InstallLocation | tr -d '\r' | grep -qF 'Q:\Pellmora' || fail "the upgrade on Q: is not registered there"
echo "an upgrade on Q:, the temporary folder on C:: exit code 0, every file in place, registered"
code=$(exit_code "$launch" '"Q:\Pellmora\Uninstall.exe" /S')
[[ $code -eq 3010 ]] || fail "uninstalling from Q: ended with exit code $code, not 3010"
left=$(q_files)
[[ $left =~ ^\./pel[0-9A-Fa-f]+\.tmp$ && -f $work/other/${left#./} ]] || fail "uninstalling from Q: left $(tr '\n' ' ' <<<"$left")"
wine reg query "$key" >/dev/null 2>&1 && fail "uninstalling from Q: kept the Add/Remove entry"
echo "uninstalling from Q:: exit code 3010, only ${left#./} left beside the folder for the restart"
code=$(exit_code "$launch" "$setup /S /D=Q:\\Pellmora")
[[ $code -eq 0 ]] || fail "reinstalling on Q: before the restart ended with exit code $code"
wineboot --restart >/dev/null 2>&1
q_files | diff "$work/on-q" - >&2 || fail "the restart after reinstalling on Q: changed its files (above)"
echo "reinstalled on Q: before the restart: exit code 0, and after it every file in place"
code=$(exit_code "$launch" '"Q:\Pellmora\Uninstall.exe" /S')
[[ $code -eq 3010 ]] || fail "uninstalling the reinstall from Q: ended with exit code $code, not 3010"
wineboot --restart >/dev/null 2>&1
prefix_state | diff "$work/before" - >&2 || fail "the restart after uninstalling from Q: left the prefix changed (above)"
echo "on another drive: exit code 3010, and the restart removes the rest"
