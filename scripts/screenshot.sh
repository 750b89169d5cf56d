#!/usr/bin/env bash
# Takes docs/screenshot.png: the editor window with the demo save state loaded, on a virtual
# display. Builds nothing: expects valdane-editor and valdane-make-demo in the default preset's
# build.
# Needs xvfb-run, xwininfo and ImageMagick's import.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"

source scripts/lib/build-dir.sh
build=$(preset_dir default)
editor=$build/bin/valdane-editor
make_demo=$build/bin/valdane-make-demo
out=docs/screenshot.png

for program in "$editor" "$make_demo"; do
    if [[ ! -x $program ]]; then
        echo "screenshot: $program is missing; build the default preset first" >&2
        exit 1
    fi
done
for tool in xvfb-run xwininfo import; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "screenshot: $tool is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done

# VALDANE_WINDOW_CAPTION: the editor window is found by its title.
source "$build/version.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$make_demo" "$work/demo.zs1" >/dev/null
mkdir -p "$(dirname "$out")"

# Runs on the virtual display: start the editor with the demo, wait for its window, grab it.
cat > "$work/capture.sh" <<'INNER'
set -euo pipefail
editor=$1 demo=$2 out=$3 title=$4 window="" tries=0
"$editor" "$demo" &
pid=$!
while [[ -z $window && $tries -lt 100 ]]; do
    sleep 0.1
    window=$(xwininfo -root -tree | awk -v t="\"$title\":" 'index($0, t) { print $1; exit }')
    tries=$((tries + 1))
done
if [[ -z $window ]]; then
    kill "$pid" 2>/dev/null || true
    echo "screenshot: the editor window did not appear" >&2
    exit 1
fi
sleep 1  # the demo loads right after the window shows
import -window "$window" "$out"
kill "$pid"
wait "$pid" 2>/dev/null || true
INNER

xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/capture.sh" "$editor" "$work/demo.zs1" "$out" \
    "$VALDANE_WINDOW_CAPTION"
echo "wrote $out"
