# What a screen reader gets from the editor through AT-SPI, checked with a listener of our own.
# Run by scripts/check-accessibility.sh on a virtual display with a session bus; exits non-zero
# with the reasons when something is missing. Usage: accessibility_check.py EDITOR STATE
import collections
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

editor, state = sys.argv[1], sys.argv[2]
state_name = os.path.basename(state)
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def walk(obj, out):
    out.append(obj)
    try:
        for child in obj:
            if child is not None:
                walk(child, out)
    except Exception:
        pass
    return out


def text_of(obj):
    try:
        return obj.queryText().getText(0, -1)
    except Exception:
        return None


def run_in_window(keys):
    subprocess.run(["bash", "-c", "w=$(xdotool search --name 'Valdane Save State Editor' | head -1)"
                    " && xdotool windowfocus --sync $w && sleep 0.3 && " + keys], check=False)


proc = subprocess.Popen([editor, state], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
try:
    app = None
    for _ in range(150):
        app = next((a for a in pyatspi.Registry.getDesktop(0)
                    if a is not None and a.name == "valdane-editor"), None)
        if app is not None:
            break
        time.sleep(0.1)
    check(app is not None, "the editor is on the accessibility bus")
    if app is None:
        sys.exit(1)
    time.sleep(1.5)  # the state loads right after the window shows
    run_in_window("true")
    time.sleep(0.5)
    objects = walk(app, [])

    # Every list gives the entry it shows as its text, as a reader reads it.
    lists = {"Chrono Name & Face", "Lucca\u00b4s Mother", "Desert Hole", "Factory Dolls",
             "Pyramid Open", "Moon Stone Guy", "Special Stuff", "Chrono Helmet", "Chrono Weapon"}
    seen = {}
    for obj in objects:
        try:
            if obj.getRoleName() == "combo box" and obj.name in lists:
                seen[obj.name] = text_of(obj)
        except Exception:
            pass
    for name in sorted(lists):
        check(bool(seen.get(name)), "list %r reads %r" % (name, seen.get(name)))

    # The Special Stuff line is read as what it says.
    line = [o for o in objects if (o.description or "") == "Special stuff description"]
    check(len(line) == 1 and len(line[0].name) > 20,
          "the Special Stuff line's name is its text: %r" % (line[0].name if line else None))

    # Of the three strips' current tabs, only the one with the focus says so.
    focused = [o.name for o in objects
               if o.getRoleName() == "page tab" and o.getState().contains(pyatspi.STATE_FOCUSED)]
    check(focused == ["Chrono"], "tabs reporting the focus: %r" % focused)

    # A save's status message appears once as a notification, with no storm of other events.
    counts = collections.Counter()
    told = []

    def on_event(event):
        counts[event.type] += 1
        if event.type.startswith("object:state-changed:showing") and event.detail1 == 1:
            try:
                if event.source.getRoleName() == "notification":
                    told.append(event.source.name)
            except Exception:
                pass

    pyatspi.Registry.registerEventListener(
        on_event, "object:state-changed:showing", "object:property-change:accessible-description",
        "object:property-change:accessible-name")
    GLib.timeout_add(300, lambda: run_in_window("xdotool key ctrl+s") and False)
    GLib.timeout_add(3300, lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    check(len(told) == 1 and told[0].startswith("Saved %s at " % state_name),
          "the save's message told once: %r" % told)
    descriptions = counts["object:property-change:accessible-description"]
    check(descriptions <= 5, "description changes during the save: %d" % descriptions)
    print("events during the save:", dict(counts))
finally:
    proc.terminate()
    proc.wait()
sys.exit(1 if failures else 0)
