#!/usr/bin/env bash
# The installer in a fresh Wine prefix (run under xvfb-run), as a Windows
# administrator uses it: a silent install registers Pellmora with Add/Remove
# Programs and the Start menu, without the program's debug information; a silent upgrade while Pellmora runs fails and
# changes nothing, as does a silent uninstall; once it is closed, an upgrade
# replaces every file; an install into another folder moves it there and the
# next upgrade stays there; and the uninstaller leaves the prefix as it was,
# files and registry alike.
#   installer_test.sh STATE_DIR INSTALLER.exe VERSION
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
state=$1 installer=$2 version=$3
use_prefix "$state/prefix-installer" fresh
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

drive=$WINEPREFIX/drive_c
default_dir='C:\Program Files\Pellmora'
custom_dir='C:\Custom\Pellmora'
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Pellmora"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellmora'

unix_dir() { winepath -u "$1" 2>/dev/null | sed 's:/$::'; }
# reg's answer, one "NAME TYPE VALUE" per line, blanks squeezed, no CRs.
registry() { wine reg query "$key" 2>/dev/null | tr -d '\r' | awk 'NF { $1 = $1; print }'; }
# What the prefix holds: every file outside Wine's own windows folder and
# the temporary folders, and every registry value, as "[KEY] VALUE". Left
# out is what Wine itself keeps up to date: its own key (where it notes the
# Linux menu entries it made for Start-menu shortcuts), the font, network
# and device lists it rewrites on each start, and the removal of the uninstaller's
# temporary copy at the next start, which NSIS asks Windows for.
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
# Identity of every file in a folder: a file written anew is a new inode.
identities() { (cd "$1" && find . -type f -printf '%i %C@ %p\n' | sort -k 3); }
start_program() {
    wine "$1\\pellmora.exe" &
    pid=$!
    window=$(pellmora_window)
    [[ -n $window ]] || fail "the installed program shows no window"
}
close_program() {
    xdotool windowfocus --sync "$window"
    xdotool key --delay 200 alt+p b
    local status=0
    wait_for_exit "$pid" || status=$?
    pid=
    [[ $status -eq 0 ]] || fail "the installed program ended with status $status"
}
# run EXPECTED_STATUS PROGRAM ARGUMENTS...: runs it to its end.
run() {
    local expected=$1 status=0
    shift
    wine "$@" || status=$?
    [[ $status -eq $expected ]] || fail "$(basename "$1") $* ended with status $status, not $expected"
}

# The sum published beside the installer is its own.
(cd "$(dirname "$installer")" && sha256sum --check --strict "$(basename "$installer").sha256") ||
    fail "the installer's SHA-256 sum does not match"

# A fresh prefix, as it is before anything is installed.
prefix_state >"$work/before"

run 0 "$installer" /S
dir=$(unix_dir "$default_dir")
for file in pellmora.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll \
    platforms/qwindows.dll imageformats/qico.dll imageformats/qjpeg.dll styles/qmodernwindowsstyle.dll \
    translations/qtbase_de.qm notices/NOTICES.txt Uninstall.exe; do
    [[ -f $dir/$file ]] || fail "not installed: $file"
done
if find "$dir" -name '*.debug' | grep .; then
    fail "the debug information above is installed"
fi
[[ -f $menu/Pellmora.lnk ]] || fail "no Start-menu entry"
# The shortcut names the program, whose icon it shows.
grep -qixF "$default_dir\\pellmora.exe" <(strings "$menu/Pellmora.lnk") || fail "Start-menu entry does not start pellmora.exe"

# The Add/Remove Programs entry, each value with the type Windows documents.
entry=$(registry) || fail "no Add/Remove Programs entry"
for value in "DisplayName REG_SZ Pellmora" "DisplayVersion REG_SZ $version" \
    "Publisher REG_SZ Pellmora project" "DisplayIcon REG_SZ $default_dir\\pellmora.exe" \
    "InstallLocation REG_SZ $default_dir" "UninstallString REG_SZ \"$default_dir\\Uninstall.exe\"" \
    "QuietUninstallString REG_SZ \"$default_dir\\Uninstall.exe\" /S" \
    "NoModify REG_DWORD 0x1" "NoRepair REG_DWORD 0x1"; do
    grep -qxF "$value" <<<"$entry" || fail "Add/Remove Programs entry lacks: $value"
done
size=$(awk '$1 == "EstimatedSize" && $2 == "REG_DWORD" { print $3 }' <<<"$entry")
[[ -n $size ]] || fail "Add/Remove Programs entry lacks EstimatedSize as REG_DWORD"
size=$((size))
actual=$(du -sk --apparent-size "$dir" | cut -f 1)
((size * 10 >= actual * 9 && size * 10 <= actual * 11)) || fail "EstimatedSize $size KB, but the folder holds $actual KB"
echo "installed: $(find "$dir" -type f | wc -l) files, Start-menu entry, Add/Remove Programs entry:"
sed 's/^/  /' <<<"$entry"

# While Pellmora runs, a silent upgrade fails and leaves every file and the
# entry as they were.
start_program "$default_dir"
identities "$dir" >"$work/installed"
run 2 "$installer" /S
identities "$dir" | diff "$work/installed" - >&2 || fail "the failed upgrade changed the installed files"
[[ $(registry) == "$entry" ]] || fail "the failed upgrade changed the Add/Remove Programs entry"
echo "while Pellmora runs: the silent upgrade ends with status 2 and changes nothing"

# Closed, an upgrade replaces every file.
close_program
run 0 "$installer" /S
identities "$dir" >"$work/upgraded"
if join -j 3 <(sort -k 3 "$work/installed") <(sort -k 3 "$work/upgraded") | awk '$2 == $4 && $3 == $5' | grep .; then
    fail "the upgrade left the files above as they were"
fi
[[ $(registry) == "$entry" ]] || fail "the upgrade changed the Add/Remove Programs entry"
echo "closed: the silent upgrade replaces all $(wc -l <"$work/upgraded") files"

# Another folder: the installed version moves there, and the next upgrade
# stays there.
run 0 "$installer" /S "/D=$custom_dir"
[[ ! -e $dir ]] || fail "the copy in $default_dir is left behind: $(find "$dir" | head -n 3)"
dir=$(unix_dir "$custom_dir")
run 0 "$installer" /S
[[ -f $dir/pellmora.exe ]] || fail "the upgrade left $custom_dir"
[[ ! -e $(unix_dir "$default_dir") ]] || fail "the upgrade put a second copy into $default_dir"
grep -qxF "InstallLocation REG_SZ $custom_dir" <<<"$(registry)" || fail "the entry does not point at $custom_dir"
echo "installed into $custom_dir: moved there, and upgraded there"

# While Pellmora runs, the silent uninstaller fails too. Run in place (_?=,
# which NSIS reads only unquoted, so in a folder without blanks) it ends
# with the status it decides on.
start_program "$custom_dir"
identities "$dir" >"$work/installed"
entry=$(registry)
run 2 "$dir/Uninstall.exe" /S "_?=$custom_dir"
identities "$dir" | diff "$work/installed" - >&2 || fail "the failed uninstall changed the installed files"
[[ $(registry) == "$entry" ]] || fail "the failed uninstall changed the Add/Remove Programs entry"
close_program
echo "while Pellmora runs: the silent uninstall ends with status 2 and changes nothing"

# The uninstaller copies itself away and runs from there; Wine waits for it.
run 0 "$dir/Uninstall.exe" /S
wineserver -w
# C:\Custom is the administrator's choice of a parent, made for the folder;
# the uninstaller removes only the folder it installed into.
if [[ -d $drive/Custom ]]; then
    rmdir "$drive/Custom"
fi
prefix_state >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "uninstalling left the prefix changed (above)"
echo "uninstalled: the prefix's files and registry are as before the first install"
