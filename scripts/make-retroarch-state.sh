#!/usr/bin/env bash
# Makes a real RetroArch save state on this machine: assembles our own tiny test cartridge
# (scripts/make-test-rom.py), runs RetroArch headless with one of Debian's bsnes-mercury cores for
# a few seconds of emulated time and keeps the state RetroArch writes when it exits. Given a state
# to load, RetroArch starts from it instead, so the state it writes shows what it made of it.
# Nothing from a real game is involved.
#
# Usage: scripts/make-retroarch-state.sh OUT_DIR [STATE_TO_LOAD]
#   Leaves the state in OUT_DIR (state-test.state.auto, as RetroArch names it) and prints its path.
#   Exits 77 when RetroArch, the bsnes-mercury core or its core-info file is not installed:
#     apt-get install retroarch libretro-bsnes-mercury-accuracy libretro-bsnes-mercury-balanced \
#       libretro-bsnes-mercury-performance libretro-core-info
# Environment: FRAMES (emulated frames before the exit, default 120); COMPRESSION (false for an
# uncompressed state; default true, RetroArch's own default); PROFILE (accuracy, balanced or
# performance; default the first of performance, balanced, accuracy that is installed).
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 OUT_DIR [STATE_TO_LOAD]" >&2
    exit 2
fi
out=$1
load=${2:-}
frames=${FRAMES:-120}
compression=${COMPRESSION:-true}
info_dir=/usr/share/libretro/info

missing() {
    echo "make-retroarch-state: $1 is not installed" >&2
    exit 77
}
command -v retroarch >/dev/null || missing retroarch
command -v python3 >/dev/null || missing python3
core=
for profile in ${PROFILE:-performance balanced accuracy}; do
    for candidate in /usr/lib/*/libretro/"bsnes_mercury_${profile}_libretro.so"; do
        # RetroArch saves states only for a core whose .info file it finds.
        if [[ -f $candidate && -f $info_dir/bsnes_mercury_${profile}_libretro.info ]]; then
            core=$candidate
            break 2
        fi
    done
done
[[ -n $core ]] || missing "the bsnes-mercury ${PROFILE:-} core with its core-info file"

mkdir -p "$out"
work="$(mktemp -d "${TMPDIR:-/tmp}/retroarch-state.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/states" "$work/saves" "$work/system"
python3 "$repo_root/scripts/make-test-rom.py" "$work/state-test.sfc"
auto_load=false
if [[ -n $load ]]; then
    # RetroArch loads <content>.state.auto at start, in whatever form it finds it.
    cp "$load" "$work/states/state-test.state.auto"
    auto_load=true
fi
# Only a state written after this counts: never the one given to load.
touch -d '-1 second' "$work/states" "$work/states"/* 2>/dev/null || true
touch "$work/started"

# A private configuration: no window, sound or input devices, and nothing of the user's own
# RetroArch setup is read or written.
cat >"$work/retroarch.cfg" <<EOF
video_driver = "null"
audio_driver = "null"
audio_enable = "false"
input_driver = "null"
input_joypad_driver = "null"
menu_driver = "null"
libretro_directory = "$(dirname "$core")"
libretro_info_path = "$info_dir"
savestate_directory = "$work/states"
savefile_directory = "$work/saves"
system_directory = "$work/system"
savestate_auto_save = "true"
savestate_auto_load = "$auto_load"
savestate_thumbnail_enable = "false"
savestate_file_compression = "$compression"
sort_savestates_enable = "false"
sort_savestates_by_content_enable = "false"
savestates_in_content_dir = "false"
config_save_on_exit = "false"
network_cmd_enable = "false"
EOF

# RetroArch has been seen to hang now and then, ignoring TERM: it is killed after a grace period
# and tried once more, so a stuck emulator fails the run in minutes instead of blocking it.
run_retroarch() {
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" timeout -k 10 120 \
        retroarch --config="$work/retroarch.cfg" --libretro="$core" --max-frames="$frames" \
        --verbose "$work/state-test.sfc" >"$work/retroarch.log" 2>&1
}
status=0
run_retroarch || status=$?
if [[ $status -eq 124 || $status -eq 137 ]]; then
    echo "make-retroarch-state: RetroArch did not exit in time (status $status); trying once more" >&2
    status=0
    run_retroarch || status=$?
fi
if [[ $status -ne 0 ]]; then
    echo "make-retroarch-state: RetroArch failed (status $status); the end of its log:" >&2
    tail -n 30 "$work/retroarch.log" >&2
    exit 1
fi
state="$(find "$work/states" -type f -name 'state-test.state*' -newer "$work/started" | head -n 1)"
if [[ -z $state ]]; then
    echo "make-retroarch-state: RetroArch wrote no state; the end of its log:" >&2
    tail -n 30 "$work/retroarch.log" >&2
    exit 1
fi
cp "$state" "$out/"
echo "$out/$(basename "$state")"
