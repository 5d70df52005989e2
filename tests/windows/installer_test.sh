#!/usr/bin/env bash
# The installer in a fresh Wine prefix (run under xvfb-run): it installs
# silently with /S, registers the program with Add/Remove Programs and the
# Start menu, the installed program starts and ends on Alt+P, B, and the
# uninstaller (/S as well) takes away everything the installer put there.
#   installer_test.sh STATE_DIR INSTALLER.exe VERSION
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
state=$1 installer=$2 version=$3
use_prefix "$state/prefix-installer" fresh
trap 'wineserver -k 2>/dev/null || true' EXIT

drive=$WINEPREFIX/drive_c
dir="$drive/Program Files/Pellmora"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Pellmora"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellmora'
# reg's answer, one "NAME REG_SZ VALUE" per line, without the CRs.
registry() { wine reg query "$key" 2>/dev/null | tr -d '\r'; }

wine "$installer" /S
wineserver -w
for file in pellmora.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll \
    platforms/qwindows.dll imageformats/qico.dll imageformats/qjpeg.dll \
    styles/qwindowsvistastyle.dll Uninstall.exe; do
    [[ -f $dir/$file ]] || fail "not installed: $file"
done
[[ -f $menu/Pellmora.lnk ]] || fail "no Start-menu entry"
# The shortcut names the program, whose icon it shows.
link=$(strings "$menu/Pellmora.lnk")
grep -qixF 'C:\Program Files\Pellmora\pellmora.exe' <<<"$link" || fail "Start-menu entry does not start pellmora.exe"
entry=$(registry) || fail "no Add/Remove Programs entry"
for value in "DisplayName REG_SZ Pellmora" "DisplayVersion REG_SZ $version" \
    "Publisher REG_SZ Pellmora project" 'DisplayIcon REG_SZ C:\Program Files\Pellmora\pellmora.exe' \
    'UninstallString REG_SZ "C:\Program Files\Pellmora\Uninstall.exe"'; do
    awk '{ $1 = $1; print }' <<<"$entry" | grep -qxF "$value" || fail "Add/Remove Programs entry lacks: $value"
done
echo "installed: $(find "$dir" -type f | wc -l) files, Start-menu entry, Add/Remove Programs entry"

wine "$dir/pellmora.exe" &
pid=$!
window=$(pellmora_window)
[[ -n $window ]] || fail "the installed program shows no window"
xdotool windowfocus --sync "$window"
xdotool key --delay 200 alt+p b
status=0
wait_for_exit "$pid" || status=$?
[[ $status -eq 0 ]] || fail "the installed program ended with status $status"
echo "the installed program starts and ends on Alt+P, B"

# The uninstaller copies itself away and runs from there; wait for it.
wine "$dir/Uninstall.exe" /S
wineserver -w
[[ ! -e $dir ]] || fail "left behind: $(find "$dir" | head -n 5)"
[[ ! -e $menu ]] || fail "Start-menu folder left behind"
if registry >/dev/null; then
    fail "Add/Remove Programs entry left behind"
fi
if wine reg query 'HKLM\Software\Pellmora project\Pellmora' >/dev/null 2>&1; then
    fail "install folder's registry key left behind"
fi
echo "uninstalled: no file, Start-menu entry or registry key left"
