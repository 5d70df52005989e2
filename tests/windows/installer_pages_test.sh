#!/usr/bin/env bash
# The installer's and the uninstaller's pages on a German desktop (run under
# xvfb-run with LC_ALL=de_DE.UTF-8), read from their windows: with Pellmora
# running, the installer asks to close it before its first page, in natural
# German, and cancelled ends with exit code 1, nothing changed; its pages
# name the publisher in German; a folder too long for Windows is refused on
# the folder's page, which stays, with the reason; and the uninstaller the
# Add/Remove entry starts removes everything and ends with exit code 0.
#   installer_pages_test.sh STATE_DIR INSTALLER.exe LAUNCH.exe WINDOWTEXTS.exe
# shellcheck disable=SC1111 # the German quotation marks are the texts' own
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
state=$1 installer=$2 launch=$3 windowtexts=$4
installer_session "$state/prefix-pages-${LC_ALL:-C}" "$installer"
# NSIS's German captions.
setup_caption='Installation von Pellmora'
uninstall_caption='Deinstallation von Pellmora'

identities() { (cd "$1" && find . -type f -printf '%i %C@ %p\n' | sort -k 3); }

code=$(exit_code "$launch" "$setup /S")
[[ $code -eq 0 ]] || fail "the silent install ended with exit code $code"
dir=$(winepath -u "$default_dir")
identities "$dir" >"$work/installed"

# Pellmora runs: the installer's first window is the question to close it.
start_windows "$launch" "\"$default_dir\\pellmora.exe\"" "$work/program-exit"
program=$!
window=$(pellmora_window)
[[ -n $window ]] || fail "the installed program shows no window"
start_windows "$launch" "$setup" "$work/setup-exit"
pid=$!
said=$(wait_for "Wiederholen")
grep -qxF "  Pellmora wird gerade ausgeführt (aus dem Ordner $default_dir)." <<<"$said" ||
    fail "the question to close Pellmora reads: $said"
if grep -q -e 'Willkommen' -e 'Weiter' <<<"$said"; then
    fail "a page is shown before the question: $said"
fi
press "$setup_caption" Escape
ends 1 "$work/setup-exit"
identities "$dir" | diff "$work/installed" - >&2 || fail "the cancelled installer changed the installed files"
echo "Pellmora running: before its first page the installer asks „Pellmora wird gerade ausgeführt …“; cancelled, exit code 1, nothing changed"
xdotool windowfocus --sync "$window" key --delay 200 alt+p b
code=$(wait_for_exit "$program" "$work/program-exit")
[[ $code -eq 0 ]] || fail "the installed program ended with exit code $code"

# The pages name the publisher in their language; a folder of 200
# characters (the folder's box takes Windows' 259 at most), given on the
# command line, is refused as the folder's page is left, with the reason,
# and the page stays for another one.
folder='C:\Pellmora'
while ((${#folder} < 200)); do
    folder+='\abcdefghi'
done
start_windows "$launch" "$setup /D=${folder:0:200}" "$work/setup-exit"
pid=$!
wait_for "Willkommen" >/dev/null
press "$setup_caption" Return
said=$(wait_for "Zielverzeichnis")
grep -qxF "  Pellmora-Projekt" <<<"$said" || fail "the folder's page names no „Pellmora-Projekt“: $said"
if grep -qF "Pellmora project" <<<"$said"; then
    fail "the German page names the publisher in English: $said"
fi
echo "the German pages name the publisher „Pellmora-Projekt“"
press "$setup_caption" Return
wait_for "Der Name des Ordners hat 200 Zeichen" >/dev/null
press "$setup_caption" Return
said=$(wait_for "Zielverzeichnis")
if grep -qF "Der Name des Ordners" <<<"$said"; then
    fail "the refusal stays open: $said"
fi
press "$setup_caption" Escape
wait_for "abbrechen möchten" >/dev/null
press "$setup_caption" Return
ends 1 "$work/setup-exit"
echo "a folder of 200 characters: refused on its page, with the reason; cancelled, exit code 1"

# The Add/Remove entry's uninstall command, interactive: its confirmation,
# then all of Pellmora goes, exit code 0.
uninstall=$(wine reg query "$key" /v UninstallString | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
start_windows "$launch" "$uninstall" "$work/uninstall-exit"
pid=$!
wait_for "&Deinstallieren" >/dev/null
press "$uninstall_caption" Return
wait_for "Die Deinstallation ist vollständig" >/dev/null
press "$uninstall_caption" Return
ends 0 "$work/uninstall-exit"
[[ ! -e $dir ]] || fail "the uninstaller left $(find "$dir" | head -n 3)"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left the Add/Remove entry"
echo "UninstallString, interactive: confirmed, then all of it gone, exit code 0"
