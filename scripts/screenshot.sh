#!/usr/bin/env bash
# Takes the README's pictures of the editor with the demo save state loaded, on a virtual display:
#   docs/screenshot.png       the window at 1x, as the window manager-less display shows it
#   docs/screenshot-2x.png    the whole of a 1280 x 720 screen at QT_SCALE_FACTOR=2: the window
#                             fits it, menu and status bar in view, and the pages scroll
#   docs/screenshot-dark.png  the window under a desktop's own Qt settings (qt6ct): the Fusion
#                             style, its dark colour scheme and an 11 pt font
# Builds nothing: expects valdane-editor and valdane-make-demo in the default preset's build.
# Needs xvfb-run, xwininfo, ImageMagick's import and (for the dark one) qt6ct.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"

source scripts/lib/build-dir.sh
build=$(preset_dir default)
editor=$build/bin/valdane-editor
make_demo=$build/bin/valdane-make-demo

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
mkdir -p docs
# The editor's own settings (recent files, the backup switch) start afresh for each picture.
export XDG_CONFIG_HOME="$work/config"

# Runs on the virtual display: start the editor with the demo, wait for its window, grab it (or
# the whole screen with "root").
cat > "$work/capture.sh" <<'INNER'
set -euo pipefail
editor=$1 demo=$2 out=$3 title=$4 what=$5 window="" tries=0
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
if [[ $what == root ]]; then
    import -window root "$out"
else
    import -window "$window" "$out"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
INNER

shot() {
    local out=$1 screen=$2 what=$3
    xvfb-run -a -s "-screen 0 ${screen}x24" bash "$work/capture.sh" "$editor" "$work/demo.zs1" \
        "$out" "$VALDANE_WINDOW_CAPTION" "$what"
    echo "wrote $out"
}

shot docs/screenshot.png 1280x800 window
QT_SCALE_FACTOR=2 shot docs/screenshot-2x.png 1280x720 root

if [[ -f /usr/share/qt6ct/colors/darker.conf ]]; then
    mkdir -p "$XDG_CONFIG_HOME/qt6ct"
    cat > "$XDG_CONFIG_HOME/qt6ct/qt6ct.conf" <<'CONF'
[Appearance]
style=Fusion
custom_palette=true
color_scheme_path=/usr/share/qt6ct/colors/darker.conf

[Fonts]
general="DejaVu Sans,11,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
fixed="DejaVu Sans Mono,11,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
    QT_QPA_PLATFORMTHEME=qt6ct shot docs/screenshot-dark.png 1280x800 window
else
    echo "screenshot: qt6ct is missing; docs/screenshot-dark.png left as it is" >&2
fi
