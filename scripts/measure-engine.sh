#!/usr/bin/env bash
# Prints what the engine costs: load, save and save-with-reload next to the same system calls made
# directly, and the peak memory of `valdane-state dump` on one file. Figures only; nothing asserted.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/lib/build-dir.sh
build=${BUILD_DIR:-$(default_build_dir)}
cmake --build "$build" --target engine_bench valdane-state valdane-make-demo >/dev/null
"$build/bin/engine_bench" --benchmark_min_time=0.5 --benchmark_color=false
demo=$(mktemp --suffix=.zs1)
trap 'rm -f "$demo"' EXIT
"$build/bin/valdane-make-demo" "$demo" >/dev/null
peak=$(/usr/bin/time -f '%M' "$build/bin/valdane-state" dump "$demo" 2>&1 >/dev/null | tail -n 1)
echo
echo "valdane-state dump of one file: peak resident memory ${peak} KB"
