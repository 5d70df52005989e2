#!/usr/bin/env bash
# The real program edited as dictation and automation tools edit it, through
# the accessibility bus: the temperature box's text set whole, inserted into
# and pasted into past its capacity is refused whole, with the error's box,
# and typing after each refusal stops at the capacity. Prints each path's
# lengths before and after.
# Usage: accessible_edit_test.sh PROGRAM   (under xvfb-run and dbus-run-session)
set -euo pipefail
program=$1
cleanup() {
    kill "${app:-}" "${bus:-}" 2>/dev/null || true
}
trap cleanup EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^NTC  Pellmora$' | head -n 1)
xdotool windowfocus --sync "$window"

WINDOW=$window /usr/bin/python3 - <<'PY'
import os, subprocess, sys, time
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi

CAPACITY = 1000

def walk(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)

def application():
    for _ in range(100):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and any(n.get_role_name() == "text" and n.get_name().startswith("Temperatur")
                                       for n in walk(app)):
                return app
        time.sleep(0.1)
    sys.exit("no temperature box on the bus")

app = application()
box = next(n for n in walk(app) if n.get_role_name() == "text" and n.get_name().startswith("Temperatur"))
text, editable = box.get_text_iface(), box.get_editable_text_iface()
failures = []

def length():
    return text.get_character_count()

def error_box_open():
    return any(n.get_role_name() in ("alert", "dialog") and n.get_state_set().contains(Atspi.StateType.SHOWING)
               for n in walk(app))

def close_error_box():
    """Waits for the error's box, closes it, and says whether it came."""
    for _ in range(50):
        if error_box_open():
            break
        time.sleep(0.1)
    else:
        return False
    subprocess.run(["xdotool", "key", "--delay", "50", "Escape"], check=True)
    for _ in range(50):
        if not error_box_open():
            return True
        time.sleep(0.1)
    failures.append("the error's box did not close")
    return True

def start(fill):
    editable.set_text_contents(fill)
    if length() != len(fill):
        sys.exit(f"the box holds {length()} characters, not the {len(fill)} set")

def clipboard(content):
    subprocess.run(["xclip", "-selection", "clipboard"], input=content.encode(), check=True)
    time.sleep(0.3)

def type_after():
    subprocess.run(["xdotool", "windowfocus", "--sync", os.environ["WINDOW"]], check=True)
    box.get_component_iface().grab_focus()
    before = length()
    subprocess.run(["xdotool", "key", "--delay", "30", "End"] + ["8"] * 10, check=True)
    time.sleep(0.3)
    after = length()
    refused = close_error_box()
    print(f"  then typed 10 keys: {before} -> {after}")
    if after > CAPACITY:
        failures.append(f"typing made {after} characters")
    if before + 10 > CAPACITY and not refused:
        failures.append("typing past the capacity showed no error box")

paths = [
    ("set whole, 1500", "1" * 999, lambda: editable.set_text_contents("8" * 1500)),
    ("insert 1500 at 0", "1" * 999, lambda: editable.insert_text(0, "7" * 1500, 1500)),
    ("insert 2 at the end", "1" * 999, lambda: editable.insert_text(999, "22", 2)),
    ("paste 1500 at 0", "1" * 999, lambda: (clipboard("5" * 1500), editable.paste_text(0))),
]
for name, fill, edit in paths:
    start(fill)
    before = length()
    edit()
    time.sleep(0.2)
    after = length()
    shown = close_error_box()
    print(f"{name}: {before} -> {after}" + ("" if shown else ", no error box"))
    if after != before:
        failures.append(f"{name}: {before} -> {after}")
    if not shown:
        failures.append(f"{name}: no error box")
    type_after()

if failures:
    sys.exit("\n".join(failures))
PY
