#!/usr/bin/env bash
# Checks what a screen reader gets from the editor through AT-SPI (the lists' entries, the Special
# Stuff line, which tab has the focus, a status message told once), with our own listener on a
# virtual display and a session bus. Builds nothing: expects valdane-editor and valdane-make-demo
# in the default preset's build. Exits 77 (skipped) when the tools are missing
# (scripts/install-deps.sh installs them).
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"
source scripts/lib/build-dir.sh
build=${1:-$(preset_dir default)}
for tool in xvfb-run dbus-run-session xdotool /usr/bin/python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "check-accessibility: $tool is missing" >&2
        exit 77
    fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "check-accessibility: python3-pyatspi is missing" >&2
    exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bin/valdane-make-demo" "$work/demo.zs1" >/dev/null
# Its own settings, so that a remembered choice of the user's changes nothing here.
export XDG_CONFIG_HOME="$work/config"
# On the virtual display's X server, whatever platform the caller's tests use (ctest: offscreen,
# which has no accessibility bridge).
export QT_QPA_PLATFORM=xcb
# A display number of its own: two xvfb-run -a started at once can pick the same one.
xvfb-run -a -n $((200 + RANDOM % 600)) -s "-screen 0 1280x1024x24" dbus-run-session -- \
    /usr/bin/python3 scripts/lib/accessibility_check.py "$build/bin/valdane-editor" "$work/demo.zs1" \
    2> >(grep -v -E "dbus-daemon|SpiRegistry|XDG_RUNTIME_DIR" >&2)
