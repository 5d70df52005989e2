#!/usr/bin/env bash
# The real program with the accessibility bus a screen reader listens on:
# after Calculate, pressed from the keyboard, the bus carries the new
# resistance with its box's name (an announcement, or before Qt 6.8 a
# notification shown); after a unit switch, the converted temperature with
# its box's name in the new language, after the focus has moved to the unit
# (a screen reader cuts short what it says when the focus moves); after an
# error, the error's box. A listener prints what a screen reader such as
# Orca is handed without asking, and where the focus goes.
# Usage: screen_reader_test.sh PROGRAM   (under xvfb-run and dbus-run-session)
set -euo pipefail
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-a11y.XXXXXX")
cleanup() {
    kill "${app:-}" "${listener:-}" "${bus:-}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
/usr/bin/python3 - >"$work/heard" 2>"$work/listener.log" <<'PY' &
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi

def heard(event):
    try:
        role, name = event.source.get_role_name(), event.source.get_name()
    except Exception:
        return
    if event.type.startswith("object:announcement"):
        print("announcement:", event.any_data, flush=True)
    elif event.type.startswith("object:state-changed:focused"):
        if event.detail1:
            print("focus:", role, name, flush=True)
    elif event.detail1 and role in ("notification", "alert", "dialog"):
        print(role + ":", name, flush=True)

listener = Atspi.EventListener.new(heard)
# Name changes only keep the names cached here up to date, as a screen
# reader's are.
for kind in ("object:state-changed:showing", "object:state-changed:focused", "object:announcement",
             "object:property-change:accessible-name"):
    listener.register(kind)
print("listening", flush=True)
Atspi.event_main()
PY
listener=$!
for _ in $(seq 100); do
    grep -q listening "$work/heard" 2>/dev/null && break
    sleep 0.1
done

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^NTC  Pellmora$' | head -n 1)
xdotool windowfocus --sync "$window"

# Waits until the listener has printed a line matching $1.
hears() {
    for _ in $(seq 50); do
        grep -qE "$1" "$work/heard" && return 0
        sleep 0.1
    done
    echo "not heard: $1; heard instead:" >&2
    cat "$work/heard" "$work/listener.log" >&2
    return 1
}

xdotool type --delay 20 '25'
xdotool key --delay 50 Tab Tab space
hears '^(announcement|notification): Sensorwert R/Ohm 2021$'
echo "25 °C: heard \"Sensorwert R/Ohm 2021\""

# Whether the line matching $2 comes after the last one matching $1.
said_after() {
    local before after
    before=$(grep -nE "$1" "$work/heard" | tail -n 1 | cut -d: -f1)
    after=$(grep -nE "$2" "$work/heard" | tail -n 1 | cut -d: -f1)
    [[ -n $before && -n $after && $after -gt $before ]] && return 0
    echo "\"$2\" not after \"$1\":" >&2
    cat "$work/heard" >&2
    return 1
}

# On to the unit, and the other one chosen with the arrow keys.
xdotool key --delay 50 Tab Down
hears '^(announcement|notification): Temperature / °F 77$'
said_after '^focus: radio button °F$' '^(announcement|notification): Temperature / °F 77$'
echo "to °F: heard \"Temperature / °F 77\" once the focus was on °F"
xdotool key --delay 50 Up
hears '^(announcement|notification): Temperatur / °C 25$'
said_after '^focus: radio button °C$' '^(announcement|notification): Temperatur / °C 25$'
echo "back to °C: heard \"Temperatur / °C 25\" once the focus was on °C"

xdotool key --delay 50 shift+Tab shift+Tab shift+Tab ctrl+a
xdotool type --delay 20 'abc'
xdotool key --delay 50 Tab Tab space
hears '^(alert|dialog): NTC  Pellmora$'
echo "abc: the error's box was shown to the screen reader"
if grep -qE '^(announcement|notification): .*(abc|Keine)' "$work/heard"; then
    echo "an error was announced as a result" >&2
    exit 1
fi
