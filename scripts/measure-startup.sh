#!/usr/bin/env bash
# Prints the editor's start-up and idle figures next to those of bare Qt main windows of the same
# size, on a virtual display (Xvfb). Builds nothing: expects valdane-editor, valdane-bare-window,
# valdane-window-waiter and valdane-make-demo in the default preset's build (build them with
# `cmake --build build` or the preset's build of those targets first).
#
# Start-up: RUNS rounds, each starting the editor (no file), the bare window and the bare window
# with a File menu one after the other, so that every round meets the same load on the machine.
# valdane-window-waiter starts each and waits on X events for its window: CPU until the window is
# mapped, CPU one second later (the first paint included), time until mapped, peak resident
# memory. Medians of each figure and of the per-round ratios to the two yardsticks: the bare
# window is the floor of any Qt main window; the one with a menu adds what any window with text
# pays (the font system).
# Idle: the editor with a state loaded, the bare window, the bare window with a running caption
# (the floor of a caption moved by Qt's widgets) and the bare window with a 50 ms timer that does
# nothing (the floor of any program woken as often as the caption) run side by side for the same
# seconds: with another page of the editor in view, then with its Money page (its caption running)
# in view; then the
# editor and the bare window minimised under a small window manager (twm), counting wake-ups.
# Writes the figures to docs/reliability.md unless --no-doc is given.
# Usage: scripts/measure-startup.sh [RUNS] [--no-doc]   (default 9 rounds)
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"

runs=9
update_doc=1
for arg in "$@"; do
    case $arg in
        --no-doc) update_doc=0 ;;
        *[!0-9]* | "")
            echo "usage: $0 [RUNS] [--no-doc]" >&2
            exit 2
            ;;
        *) runs=$arg ;;
    esac
done
source scripts/lib/build-dir.sh
build=$(preset_dir default)
bin=$build/bin
for program in valdane-editor valdane-bare-window valdane-window-waiter valdane-make-demo; do
    if [[ ! -x $bin/$program ]]; then
        echo "measure-startup: $bin/$program is missing; build first" >&2
        exit 1
    fi
done
for tool in xvfb-run xdotool twm; do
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

cat >"$work/measure.sh" <<'INNER'
set -euo pipefail
runs=$1 demo=$2 bin=$3 editor_title=$4 out=$5
bare_title="Bare Window"
work_dir=$(mktemp -d)
trap 'rm -rf "$work_dir"' EXIT
mkfifo "$work_dir/line"

# Starts a program through the waiter; sets pid and line ("WINDOW WxH WALL CPU SETTLED PEAK").
start() {
    local title=$1
    shift
    "$bin/valdane-window-waiter" --settle 1000 "$title" "$@" >"$work_dir/line" 2>>"$work_dir/stderr" &
    pid=$!
    # Opened for reading and writing, so that the open never waits for a waiter that is gone
    # before it opened its end; the waiter itself gives up after 20 s.
    read -r -t 30 line <>"$work_dir/line" || true
    if [[ -z $line ]]; then
        echo "measure-startup: no window titled '$title'; the program said:" >&2
        cat "$work_dir/stderr" >&2
        exit 1
    fi
}
stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null || true; }
field() { echo "$line" | awk -v k="$1" '{ print $k }'; }

# CPU time of all the process's threads in nanoseconds, exact (the scheduler's own count, not the
# 10 ms ticks of /proc/PID/stat, which sample a program that wakes briefly 20 times a second badly).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ n += $1 } END { printf "%.0f", n }'; }
# Times any thread of the process was woken (context switches, voluntary or not).
wakeups() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches:/ { n += $2 } END { print n }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
percent() { awk -v ns="$1" -v s="$2" 'BEGIN { printf "%.3f", ns / (s * 1e7) }'; }

# A first start of each warms the disk cache; the editor's gives the size of the yardsticks.
start "$editor_title" "$bin/valdane-editor"
size=$(field 2)
stop "$pid"
start "$bare_title" "$bin/valdane-bare-window" "$size"
stop "$pid"

# Columns of the rounds file: program, wall ms, cpu at map ms, cpu settled ms, peak KiB.
for ((k = 0; k < runs; k++)); do
    for program in editor bare menu; do
        case $program in
            editor) start "$editor_title" "$bin/valdane-editor" ;;
            bare) start "$bare_title" "$bin/valdane-bare-window" "$size" ;;
            menu) start "$bare_title" "$bin/valdane-bare-window" "$size" --menu ;;
        esac
        echo "$k $program $(field 3) $(field 4) $(field 5) $(field 6)" >>"$work_dir/rounds"
        stop "$pid"
    done
done
load=$(cut -d' ' -f1-3 /proc/loadavg)

# The median of column COLUMN for PROGRAM, and the median of its per-round ratio to YARDSTICK.
med() { awk -v p="$1" -v c="$2" '$2 == p { print $c }' "$work_dir/rounds" | median; }
med_ratio() {
    awk -v p="$1" -v y="$2" -v c="$3" '
        $2 == p { a[$1] = $c } $2 == y { b[$1] = $c }
        END { for (k in a) printf "%.4f\n", a[k] / b[k] }' "$work_dir/rounds" | median
}
{
    printf 'window %s, %d rounds (editor, bare, bare with menu), medians; load average before: %s\n' \
        "$size" "$runs" "$load"
    printf '%-24s %9s %9s %9s   %s\n' "" "editor" "bare" "menu" "editor/bare  editor/menu (per-round ratios)"
    for figure in "cpu until mapped (ms):4" "cpu first second (ms):5" "time until mapped (ms):3" "peak resident (KiB):6"; do
        name=${figure%:*} column=${figure##*:}
        printf '%-24s %9s %9s %9s   %5.2f        %5.2f\n' "$name" "$(med editor "$column")" \
            "$(med bare "$column")" "$(med menu "$column")" \
            "$(med_ratio editor bare "$column")" "$(med_ratio editor menu "$column")"
    done
} | tee "$out"

# Idle, side by side over the same seconds: percent of one core of each process given.
idle_seconds=20
idle() {
    local pids=("$@") before=() k
    for k in "${!pids[@]}"; do before[k]=$(cpu_ns "${pids[k]}"); done
    sleep "$idle_seconds"
    for k in "${!pids[@]}"; do
        printf '%s ' "$(percent $(($(cpu_ns "${pids[k]}") - before[k])) "$idle_seconds")"
    done
    echo
}
# From the character strip, 21 Tabs reach the lower right strip; five Ctrl+Tabs reach "Money".
to_money() {
    xdotool windowfocus "$1"
    sleep 0.3
    xdotool key --delay 20 $(printf 'Tab %.0s' $(seq 21)) ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
    sleep 1
}
start "$editor_title" "$bin/valdane-editor" "$demo"
editor=$pid editor_window=$(field 1)
start "$bare_title" "$bin/valdane-bare-window" "$size"
bare=$pid
start "$bare_title" "$bin/valdane-bare-window" "$size" --caption
floor=$pid
start "$bare_title" "$bin/valdane-bare-window" "$size" --timer
ticker=$pid
read -r other_editor other_bare other_floor other_timer < <(idle "$editor" "$bare" "$floor" "$ticker")
to_money "$editor_window"
read -r money_editor money_bare money_floor money_timer < <(idle "$editor" "$bare" "$floor" "$ticker")
stop "$editor"
stop "$bare"
stop "$floor"
stop "$ticker"
{
    printf '%-24s %9s %9s %9s %9s   %s\n' "idle CPU (%)" "editor" "bare" "caption" "timer" \
        "over $idle_seconds s side by side; caption: bare with a running caption; timer: bare with a 50 ms timer doing nothing"
    printf '%-24s %9s %9s %9s %9s\n' "  Epoch page in view" "$other_editor" "$other_bare" \
        "$other_floor" "$other_timer"
    printf '%-24s %9s %9s %9s %9s   editor/caption %s  editor/timer %s\n' "  Money page in view" \
        "$money_editor" "$money_bare" "$money_floor" "$money_timer" \
        "$(ratio "$money_editor" "$money_floor")" "$(ratio "$money_editor" "$money_timer")"
} | tee -a "$out"

# Minimised: nobody sees the window, so nothing should wake the program. A window manager turns
# the minimise request into the state the program sees.
cat >"$work_dir/twmrc" <<'TWM'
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
start "$editor_title" "$bin/valdane-editor" "$demo"
editor=$pid editor_window=$(field 1)
to_money "$editor_window"
start "$bare_title" "$bin/valdane-bare-window" "$size"
bare=$pid bare_window=$(field 1)
xdotool windowminimize --sync "$editor_window"
xdotool windowminimize --sync "$bare_window"
sleep 1
e0=$(wakeups "$editor") b0=$(wakeups "$bare")
sleep 10
printf '%-24s %9s %9s             over 10 s, minimised (Money page selected)\n' "wake-ups" \
    $(($(wakeups "$editor") - e0)) $(($(wakeups "$bare") - b0)) | tee -a "$out"
stop "$editor"
stop "$bare"
kill "$twm_pid" 2>/dev/null || true
INNER

xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/measure.sh" "$runs" "$work/demo.zs1" "$bin" \
    "$VALDANE_WINDOW_CAPTION" "$work/figures"

if ((update_doc)); then
    figures=$(awk '
        NR == 1 { sub(/, medians; load average before: /, "; load "); head = $0 }
        /^cpu until mapped/ { cpu = sprintf("CPU until mapped %s ms against %s (bare) and %s ms (bare with menu), ratios %s and %s", $5, $6, $7, $8, $9) }
        /^cpu first second/ { first = sprintf("first second %s ms (%s, %s)", $5, $8, $9) }
        /^peak resident/ { mem = sprintf("peak %s KiB against %s and %s, ratios %s and %s", $4, $5, $6, $7, $8) }
        /Epoch page in view/ { epoch = sprintf("idle %s %% (bare %s %%) with another page in view", $5, $6) }
        /Money page in view/ { money = sprintf("%s %% with the Money page (bare %s %%, bare with a running caption %s %%, ratio %s; bare with a do-nothing 50 ms timer %s %%, ratio %s)", $5, $6, $7, $10, $8, $12) }
        /^wake-ups/ { wake = sprintf("minimised %s wake-ups in 10 s (bare %s)", $2, $3) }
        END { printf "%s: %s; %s; %s; %s, %s; %s", head, cpu, first, mem, epoch, money, wake }
    ' "$work/figures")
    bash scripts/update-reliability-doc.sh "start-up and idle" "$figures"
fi
