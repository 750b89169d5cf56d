#!/usr/bin/env bash
# Prints the editor's start-up figures next to those of a bare Qt main window, on a virtual
# display: time until the window is shown, peak resident memory, the CPU the editor uses while
# idle with its caption scrolling, and the wake-ups of each program while its window is
# minimised (under a small window manager, twm, which minimises on request). Builds nothing:
# expects valdane-editor, valdane-bare-window and valdane-make-demo in the default preset's build.
# Usage: scripts/measure-startup.sh [RUNS]   (default 5 start-ups of each program)
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"

runs=${1:-5}
source scripts/lib/build-dir.sh
build=$(preset_dir default)
bin=$build/bin
for program in "$bin/valdane-editor" "$bin/valdane-bare-window" "$bin/valdane-make-demo"; do
    if [[ ! -x $program ]]; then
        echo "measure-startup: $program is missing; build first" >&2
        exit 1
    fi
done
for tool in xvfb-run xwininfo xdotool twm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "measure-startup: $tool is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done

# VALDANE_WINDOW_CAPTION: the editor window is found by its title.
source "$build/version.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$bin/valdane-make-demo" "$work/demo.zs1" >/dev/null

cat > "$work/measure.sh" <<'INNER'
set -euo pipefail
runs=$1 demo=$2 bin=$3 editor_title=$4
bare_title="Bare Window"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The id of a viewable top-level window with this exact title, or nothing.
shown_window() {
    local id
    id=$(xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" 'index($0, t) { print $1; exit }')
    [[ -n $id ]] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
    return 0
}

# Starts a program and waits until its window is shown; prints "pid window milliseconds".
start() {
    local title=$1 t0 pid window=""
    shift
    t0=$(now_ms)
    "$@" 2>"$work_dir/stderr" &
    pid=$!
    until [[ -n $window ]]; do
        # A short pause between looks, so that the looking does not take the CPU from the program.
        sleep 0.005
        window=$(shown_window "$title")
        if (( $(now_ms) - t0 > 20000 )); then
            echo "measure-startup: no window titled '$title'; the program said:" >&2
            cat "$work_dir/stderr" >&2
            exit 1
        fi
    done
    echo "$pid $window $(( $(now_ms) - t0 ))"
}

stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null || true; }
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
# CPU time of all the process's threads in nanoseconds, exact (the scheduler's own count, not the
# 10 ms ticks of /proc/PID/stat, which sample a program that wakes briefly 20 times a second badly).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ n += $1 } END { printf "%.0f", n }'; }
# Times any thread of the process was woken (context switches, voluntary or not).
wakeups() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches:/ { n += $2 } END { print n }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One start-up per run and program: time to shown, then the peak resident set a second later.
measure() {
    local title=$1 pid window ms
    shift
    : > "$work_dir/ms" ; : > "$work_dir/kb"
    for ((k = 0; k < runs; k++)); do
        read -r pid window ms < <(start "$title" "$@")
        sleep 1
        echo "$ms" >> "$work_dir/ms"
        peak_kb "$pid" >> "$work_dir/kb"
        stop "$pid"
    done
    echo "$(median < "$work_dir/ms") $(median < "$work_dir/kb")"
}

work_dir=$(mktemp -d)
trap 'rm -rf "$work_dir"' EXIT
# A first start of each warms the disk cache, so no run pays for it alone.
read -r pid window ms < <(start "$bare_title" "$bin/valdane-bare-window"); stop "$pid"
read -r pid window ms < <(start "$editor_title" "$bin/valdane-editor"); stop "$pid"

read -r editor_ms editor_kb < <(measure "$editor_title" "$bin/valdane-editor" "$demo")
read -r bare_ms bare_kb < <(measure "$bare_title" "$bin/valdane-bare-window")
printf 'runs: %d of each, medians\n' "$runs"
printf '%-28s %10s %12s\n' "" "editor" "bare window"
printf '%-28s %8s ms %9s ms   ratio %s\n' "time to window shown" "$editor_ms" "$bare_ms" "$(ratio "$editor_ms" "$bare_ms")"
printf '%-28s %7s KiB %8s KiB   ratio %s\n' "peak resident memory" "$editor_kb" "$bare_kb" "$(ratio "$editor_kb" "$bare_kb")"

# Idle: the editor with the demo loaded and the Money page (with the scrolling caption) in view.
read -r pid window ms < <(start "$editor_title" "$bin/valdane-editor" "$demo")
sleep 1
if command -v xdotool >/dev/null 2>&1; then
    # From the character strip, 21 Tabs reach the lower right strip; five Ctrl+Tabs reach "Money".
    xdotool windowfocus "$window" 2>/dev/null || true
    sleep 0.3
    xdotool key --delay 20 $(printf 'Tab %.0s' $(seq 21)) ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
    page="Money page in view"
else
    page="caption scrolling on a page not in view: xdotool is not installed"
fi
sleep 1
idle_seconds=20
# Percent of one core a process uses over idle_seconds.
idle_cpu() {
    local before after
    before=$(cpu_ns "$1")
    sleep "$idle_seconds"
    after=$(cpu_ns "$1")
    ratio $(( (after - before) / 10000 )) $(( idle_seconds * 1000 ))
}
editor_idle=$(idle_cpu "$pid")
stop "$pid"
read -r pid window ms < <(start "$bare_title" "$bin/valdane-bare-window")
sleep 1
bare_idle=$(idle_cpu "$pid")
stop "$pid"
printf '%-28s %9s %%  %9s %%   over %d s (%s)\n' "idle CPU" "$editor_idle" "$bare_idle" "$idle_seconds" "$page"

# Minimised: nobody sees the window, so nothing should wake the program. A window manager turns
# the minimise request into the state the program sees.
cat > "$work_dir/twmrc" <<'TWM'
RandomPlacement
UsePPosition "on"
TitleFont "fixed"
ResizeFont "fixed"
MenuFont "fixed"
IconFont "fixed"
IconManagerFont "fixed"
TWM
twm -f "$work_dir/twmrc" >/dev/null 2>&1 &
twm_pid=$!
sleep 0.5
minimised_wakeups() {
    local title=$1 pid window ms before
    shift
    read -r pid window ms < <(start "$title" "$@")
    sleep 1
    xdotool windowminimize --sync "$window" 2>/dev/null || xdotool windowminimize "$window"
    sleep 1
    before=$(wakeups "$pid")
    sleep 10
    echo $(( $(wakeups "$pid") - before ))
    stop "$pid"
}
editor_wakeups=$(minimised_wakeups "$editor_title" "$bin/valdane-editor" "$demo")
bare_wakeups=$(minimised_wakeups "$bare_title" "$bin/valdane-bare-window")
kill "$twm_pid" 2>/dev/null || true
printf '%-28s %9s      %9s      over 10 s\n' "wake-ups while minimised" "$editor_wakeups" "$bare_wakeups"
INNER

xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/measure.sh" "$runs" "$work/demo.zs1" "$bin" \
    "$VALDANE_WINDOW_CAPTION"
