#!/usr/bin/env bash
# The installer in a fresh Wine prefix (run under xvfb-run), as a Windows
# administrator and a deployment tool use it, every exit code read as Windows
# keeps it: a silent install registers Pellmora with Add/Remove Programs and
# puts its shortcut straight into the Start menu's Programs, without the
# program's debug information. While Pellmora runs, a silent upgrade and the
# uninstall command lines, "...\Uninstall.exe" /S as docs/administrators.md gives it and
# the registered QuietUninstallString, end with exit code 1618 (retry
# later) and change nothing. Once it is closed, that command line uninstalls with exit
# code 0, waiting until everything is gone; an upgrade replaces every file
# and takes away the Start-menu folder older installers made; an install into
# another folder moves Pellmora there and the next upgrade stays there; and
# QuietUninstallString leaves the prefix as it was, files and registry alike,
# but for Uninstall.exe, which moves itself into the temporary folder for
# Windows to delete at the next restart.
#   installer_test.sh STATE_DIR INSTALLER.exe VERSION LAUNCH.exe
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
state=$1 installer=$2 version=$3 launch=$4
installer_session "$state/prefix-installer" "$installer"

drive=$WINEPREFIX/drive_c
custom_dir='C:\Custom\Pellmora'
programs="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
session_manager='HKLM\System\CurrentControlSet\Control\Session Manager'

unix_dir() { winepath -u "$1" 2>/dev/null | sed 's:/$::'; }
# reg's answer, one "NAME TYPE VALUE" per line, blanks squeezed, no CRs.
registry() { wine reg query "$key" 2>/dev/null | tr -d '\r' | awk 'NF { $1 = $1; print }'; }
# The entry's value NAME.
registered() { registry | awk -v name="$1" '$1 == name { sub(/^[^ ]+ [^ ]+ /, ""); print }'; }
# What the prefix holds: every file outside Wine's own windows folder and
# the temporary folders, and every registry value, as "[KEY] VALUE". Left
# out is what Wine itself keeps up to date: its own key (where it notes the
# Linux menu entries it made for Start-menu shortcuts), the font, network
# and device lists it rewrites on each start, and the files Windows is to
# delete at the next restart (temp_state looks at those).
prefix_state() {
    wineserver -w
    (cd "$drive" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | sort)
    for hive in system.reg user.reg; do
        awk '/^\[/ { sub(/\] [0-9]+$/, "]"); key = $0; print key; next }
            /^#/ || !NF { next }
            { print key " " $0 }' "$WINEPREFIX/$hive"
    done | grep -v -E '^\[(Software\\\\Wine|Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\NetworkCards|System\\\\ControlSet001\\\\(Control\\\\(Class|Video|DeviceClasses)|Enum)|[^]]*\\\\Fonts\])' |
        grep -v -F '"PendingFileRenameOperations"='
}
# The temporary folders' files.
temp_state() { (cd "$drive/users" && find . -path './*/Temp/*' | sort); }
# The files and folders Windows deletes at the next restart, as Unix paths.
pending_deletes() {
    wine reg query "$session_manager" /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' |
        sed -n 's/.*REG_MULTI_SZ *//p' | sed 's/\\0/\n/g' | sed -n 's/^\\??\\//p' |
        while IFS= read -r path; do realpath -m "$(unix_dir "$path")"; done
}
# Identity of every file in a folder: a file written anew is a new inode.
identities() { (cd "$1" && find . -type f -printf '%i %C@ %p\n' | sort -k 3); }
start_program() {
    start_windows "$launch" "\"$1\\pellmora.exe\"" "$work/program-exit"
    pid=$!
    window=$(pellmora_window)
    [[ -n $window ]] || fail "the installed program shows no window"
}
close_program() {
    xdotool windowfocus --sync "$window"
    xdotool key --delay 200 alt+p b
    local code
    code=$(wait_for_exit "$pid" "$work/program-exit")
    pid=
    [[ $code -eq 0 ]] || fail "the installed program ended with exit code $code"
}
# run EXPECTED COMMAND_LINE: runs the Windows command line to its end.
run() {
    local code
    code=$(exit_code "$launch" "$2")
    [[ $code -eq $1 ]] || fail "$2 ended with exit code $code, not $1"
}

# The sum published beside the installer is its own.
(cd "$(dirname "$installer")" && sha256sum --check --strict "$(basename "$installer").sha256") ||
    fail "the installer's SHA-256 sum does not match"

# A fresh prefix, as it is before anything is installed.
prefix_state >"$work/before"
temp_state >"$work/temp-before"

run 0 "$setup /S"
dir=$(unix_dir "$default_dir")
for file in pellmora.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll \
    platforms/qwindows.dll imageformats/qico.dll imageformats/qjpeg.dll styles/qmodernwindowsstyle.dll \
    translations/qtbase_de.qm notices/NOTICES.txt Uninstall.exe Uninstall.dat; do
    [[ -f $dir/$file ]] || fail "not installed: $file"
done
if find "$dir" -name '*.debug' | grep .; then
    fail "the debug information above is installed"
fi
# One shortcut, straight in Programs, naming the program, whose icon it
# shows.
[[ -f $programs/Pellmora.lnk ]] || fail "no shortcut in the Start menu's Programs"
[[ ! -e $programs/Pellmora ]] || fail "a Start-menu folder: $(ls "$programs/Pellmora")"
grep -qixF "$default_dir\\pellmora.exe" <(strings "$programs/Pellmora.lnk") || fail "the shortcut does not start pellmora.exe"

# The Add/Remove Programs entry, each value with the type Windows documents.
entry=$(registry) || fail "no Add/Remove Programs entry"
for value in "DisplayName REG_SZ Pellmora" "DisplayVersion REG_SZ $version" \
    "Publisher REG_SZ Pellmora project" "DisplayIcon REG_SZ $default_dir\\pellmora.exe" \
    "InstallLocation REG_SZ $default_dir" "UninstallString REG_SZ \"$default_dir\\Uninstall.exe\"" \
    "QuietUninstallString REG_SZ \"$default_dir\\Uninstall.exe\" /S" "NoModify REG_DWORD 0x1" "NoRepair REG_DWORD 0x1"; do
    grep -qxF "$value" <<<"$entry" || fail "Add/Remove Programs entry lacks: $value"
done
size=$(awk '$1 == "EstimatedSize" && $2 == "REG_DWORD" { print $3 }' <<<"$entry")
[[ -n $size ]] || fail "Add/Remove Programs entry lacks EstimatedSize as REG_DWORD"
size=$((size))
actual=$(du -sk --apparent-size "$dir" | cut -f 1)
((size * 10 >= actual * 9 && size * 10 <= actual * 11)) || fail "EstimatedSize $size KB, but the folder holds $actual KB"
echo "installed: $(find "$dir" -type f | wc -l) files, Start-menu shortcut, Add/Remove Programs entry:"
sed 's/^/  /' <<<"$entry"

# While Pellmora runs, a silent upgrade and both uninstall command lines end
# with exit code 1618 and leave every file and the entry as they were.
start_program "$default_dir"
identities "$dir" >"$work/installed"
for command in "$setup /S" "\"$default_dir\\Uninstall.exe\" /S" "$(registered QuietUninstallString)"; do
    run 1618 "$command"
    identities "$dir" | diff "$work/installed" - >&2 || fail "$command changed the installed files"
    [[ $(registry) == "$entry" ]] || fail "$command changed the Add/Remove Programs entry"
done
echo "while Pellmora runs: the silent upgrade and both uninstall command lines end with exit code 1618 and change nothing"

# Closed, the administrators' command line waits until Pellmora is gone.
close_program
run 0 "\"$default_dir\\Uninstall.exe\" /S"
prefix_state | diff "$work/before" - >&2 || fail "\"...\\Uninstall.exe\" /S left the prefix changed (above)"
echo "\"$default_dir\\Uninstall.exe\" /S: exit code 0 once all of it is gone"

# An upgrade over an install that has the Start-menu folder of the
# installers before this one replaces every file and takes the folder away.
run 0 "$setup /S"
mkdir "$programs/Pellmora"
cp "$programs/Pellmora.lnk" "$programs/Pellmora/Pellmora.lnk"
identities "$dir" >"$work/installed"
entry=$(registry)
run 0 "$setup /S"
identities "$dir" >"$work/upgraded"
if join -j 3 <(sort -k 3 "$work/installed") <(sort -k 3 "$work/upgraded") | awk '$2 == $4 && $3 == $5' | grep .; then
    fail "the upgrade left the files above as they were"
fi
[[ $(registry) == "$entry" ]] || fail "the upgrade changed the Add/Remove Programs entry"
[[ ! -e $programs/Pellmora ]] || fail "the upgrade left the old Start-menu folder: $(ls "$programs/Pellmora")"
[[ -f $programs/Pellmora.lnk ]] || fail "the upgrade left no shortcut"
echo "upgraded: all $(wc -l <"$work/upgraded") files replaced, the old Start-menu folder gone"

# Another folder: the installed version moves there, and the next upgrade
# stays there.
run 0 "$setup /S /D=$custom_dir"
[[ ! -e $dir ]] || fail "the copy in $default_dir is left behind: $(find "$dir" | head -n 3)"
dir=$(unix_dir "$custom_dir")
run 0 "$setup /S"
[[ -f $dir/pellmora.exe ]] || fail "the upgrade left $custom_dir"
[[ ! -e $(unix_dir "$default_dir") ]] || fail "the upgrade put a second copy into $default_dir"
grep -qxF "InstallLocation REG_SZ $custom_dir" <<<"$(registry)" || fail "the entry does not point at $custom_dir"
echo "installed into $custom_dir: moved there, and upgraded there"

# The registered QuietUninstallString, run as it stands, as deployment tools
# run it. Uninstall.exe moves itself into a folder of its own in the
# temporary folder, for Windows to delete the two at the next restart, and
# Wine restarts when a new session of its starts: one session from here until
# the temporary folder has been seen.
quiet_uninstall=$(registered QuietUninstallString)
[[ $quiet_uninstall == "\"$custom_dir\\Uninstall.exe\" /S" ]] || fail "QuietUninstallString is $quiet_uninstall"
wineserver -w
wineserver -p
run 0 "$quiet_uninstall"
pending=$(pending_deletes)
comm -13 "$work/temp-before" <(temp_state) >"$work/temp-new"
wineserver -k
while IFS= read -r path; do
    path=$drive/users/${path#./}
    [[ $path == */Temp/pel*.tmp && -d $path || $path == */Temp/pel*.tmp/Uninstall.exe ]] ||
        fail "left in the temporary folder: $path"
    grep -qxF "$path" <<<"$pending" || fail "not to be deleted at the restart: $path"
done <"$work/temp-new"
wineboot --restart >/dev/null 2>&1
# C:\Custom is the administrator's choice of a parent, made for the folder;
# the uninstaller removes only the folder it installed into.
if [[ -d $drive/Custom ]]; then
    rmdir "$drive/Custom"
fi
prefix_state | diff "$work/before" - >&2 || fail "uninstalling left the prefix changed (above)"
temp_state | diff "$work/temp-before" - >&2 || fail "the restart left the temporary folders changed (above)"
echo "QuietUninstallString: exit code 0 once all of it is gone; the prefix's files and registry are as before;"
echo "  the temporary folders too, once Uninstall.exe, moved there, has gone with the restart"
