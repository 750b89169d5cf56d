#!/usr/bin/env bash
# Soaks the editor: thousands of load/save cycles in one process, checking after every cycle that
# no file descriptor outlives it, and that resident memory stays flat. Prints the figures and
# writes them to docs/reliability.md.
#
# Usage: scripts/soak.sh [CYCLES] [--short] [--window headless|qt] [--build-dir DIR] [--no-doc]
#   CYCLES       default 10000 for the headless window, 1000 for the Qt window (offscreen)
#   --short      1000 headless cycles, 200 Qt cycles (CI)
#   --build-dir  a configured build to build the soak in; default the default preset's,
#                configured if it is not yet
#   --no-doc     print the figures without writing them to the document
# Environment: JOBS (build jobs, default all cores). Exits 1 when the soak found a leak.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"

cycles=""
short=0
window=headless
build_dir=""
update_doc=1
while [[ $# -gt 0 ]]; do
    case "$1" in
        --short) short=1 ;;
        --window)
            window=$2
            shift
            ;;
        --build-dir)
            build_dir=$2
            shift
            ;;
        --no-doc) update_doc=0 ;;
        -h | --help)
            sed -n '2,12p' "$0"
            exit 0
            ;;
        *[!0-9]* | '')
            echo "soak.sh: unknown argument: $1" >&2
            exit 2
            ;;
        *) cycles=$1 ;;
    esac
    shift
done

case "$window" in
    headless) target=soak full=10000 brief=1000 key="soak (headless window)" ;;
    qt) target=soak_qt full=1000 brief=200 key="soak (Qt window, offscreen)" ;;
    *)
        echo "soak.sh: unknown window: $window" >&2
        exit 2
        ;;
esac
[[ -n $cycles ]] || { [[ $short -eq 1 ]] && cycles=$brief || cycles=$full; }

jobs="${JOBS:-$(nproc)}"
source scripts/lib/build-dir.sh
[[ -n $build_dir ]] || build_dir=$(default_build_dir)
cmake --build "$build_dir" -j "$jobs" --target "$target"

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
echo "==> $key: $cycles cycles"
set +e
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build_dir/bin/$target" --cycles "$cycles" | tee "$log"
status=${PIPESTATUS[0]}
set -e

value() { sed -n "s/^$1=//p" "$log" | tail -1; }
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
if [[ -z $(value cycles) ]]; then
    echo "soak.sh: $target printed no figures (exit status $status)" >&2
    exit 1
fi
growth_kb=$(value rss_growth_kb)
figures="$(value cycles) of $cycles cycles in $(value seconds) s ($(value saves) saves, $(value refused_saves) refused saves, $(value failed_loads) failed loads); open descriptors $(value fd_baseline) before the first cycle and after every cycle (highest $(value fd_max)); RSS $(mb "$(value rss_start_kb)") MB at start, $(mb "$(value rss_warm_kb)") MB after warm-up, $(mb "$(value rss_end_kb)") MB at the end, peak $(mb "$(value rss_peak_kb)") MB (growth after warm-up $growth_kb KB); result $(value result)"
[[ $(value fd_first_leak) == -1 ]] || figures="$figures; DESCRIPTOR LEAK after cycle $(value fd_first_leak)"
[[ $(value failure) == none ]] || figures="$figures; FAILED at $(value failure)"
echo "$key: $figures"
if [[ $update_doc -eq 1 ]]; then
    bash scripts/update-reliability-doc.sh "$key" "$figures"
fi
exit "$status"
