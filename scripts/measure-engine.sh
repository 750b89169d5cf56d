#!/usr/bin/env bash
# Prints what the engine costs: load, save and save-with-reload next to the same system calls made
# directly, and the peak memory of `valdane-state dump` on one file and on a 3 GiB sparse copy of it
# (also under a 1.5 GB address-space limit); the large-file figures go to docs/reliability.md.
# Figures only; nothing asserted. Usage: scripts/measure-engine.sh [--no-doc]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/lib/build-dir.sh
build=${BUILD_DIR:-$(default_build_dir)}
cmake --build "$build" --target engine_bench compressed_bench valdane-state valdane-make-demo >/dev/null
"$build/bin/engine_bench" --benchmark_min_time=0.5 --benchmark_color=false
echo
# The compressed kinds against the zlib floor: medians of interleaved repetitions.
"$build/bin/compressed_bench" --benchmark_min_time=0.5s --benchmark_repetitions=3 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_color=false
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
demo=$work/demo.zs1
"$build/bin/valdane-make-demo" "$demo" >/dev/null
peak=$(/usr/bin/time -f '%M' "$build/bin/valdane-state" dump "$demo" 2>&1 >/dev/null | tail -n 1)
echo
echo "valdane-state dump of one file: peak resident memory ${peak} KB"

# The same state grown to 3 GiB without using the disk: the check for changes on disk reads its
# first MiB, so neither memory nor time may grow with it.
large=$work/large.zs1
cp "$demo" "$large"
if truncate -s 3G "$large" 2>/dev/null; then
    start=$(date +%s%N)
    large_peak=$(/usr/bin/time -f '%M' "$build/bin/valdane-state" dump "$large" 2>&1 >/dev/null | tail -n 1)
    seconds=$(( ($(date +%s%N) - start) / 1000000 ))
    if (ulimit -v 1500000 && "$build/bin/valdane-state" dump "$large" >/dev/null); then
        limited="loads"
    else
        limited="FAILS"
    fi
    line="valdane-state dump of a 3 GiB sparse state: peak ${large_peak} KB resident (${peak} KB for the ${demo_size:-$(stat -c %s "$demo")}-byte original), ${seconds} ms; under ulimit -v 1500000 it ${limited}"
    echo "$line"
    if [[ ${1:-} != --no-doc ]]; then
        bash scripts/update-reliability-doc.sh "large file" "$line"
    fi
else
    echo "this file system cannot hold a sparse 3 GiB file: large-file figures skipped"
fi
