#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) with the fuzz preset and runs each
# one for a bounded time, one after the other, on its seed corpus fuzz/corpus/<target>/ with the
# working corpus in fuzz/scratch/<target>/. An input that breaks a promise is copied to
# fuzz/regressions/<target>/: commit it, and the replay test reruns it in every build from then on.
# Prints executions and time per target and writes them to docs/reliability.md.
#
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [--no-doc] [--target NAME]...
#   SECONDS_PER_TARGET  default 60
#   --no-doc            print the figures without writing them to the document (CI)
#   --target NAME       fuzz_state, fuzz_load, fuzz_rules or fuzz_formats; default all four
# Environment: JOBS (build jobs, default all cores).
# Exits 1 when a target found something.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"

seconds=60
update_doc=1
targets=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --no-doc) update_doc=0 ;;
        --target)
            targets+=("$2")
            shift
            ;;
        -h | --help)
            sed -n '2,13p' "$0"
            exit 0
            ;;
        *[!0-9]* | '')
            echo "fuzz.sh: unknown argument: $1" >&2
            exit 2
            ;;
        *) seconds=$1 ;;
    esac
    shift
done
[[ ${#targets[@]} -gt 0 ]] || targets=(fuzz_state fuzz_load fuzz_rules fuzz_formats)

source scripts/lib/build-dir.sh
build_dir=$(configured_dir fuzz)
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

found=0
for target in "${targets[@]}"; do
    work="fuzz/scratch/$target"
    artifacts="fuzz/scratch/artifacts/$target"
    log="fuzz/scratch/$target.log"
    mkdir -p "$work" "$artifacts" "fuzz/regressions/$target"
    rm -f "$artifacts"/*
    # The codec bounds what it allocates (16 MiB of plain bytes and the copies of them), so a
    # larger single allocation is a finding.
    limits=()
    [[ $target == fuzz_formats ]] && limits=(-malloc_limit_mb=64)
    echo "==> $target: $seconds s"
    started=$(date +%s)
    set +e
    "$build_dir/bin/$target" "$work" "fuzz/corpus/$target" \
        -max_total_time="$seconds" -print_final_stats=1 -timeout=25 -rss_limit_mb=4096 \
        -artifact_prefix="$artifacts/" "${limits[@]}" >"$log" 2>&1
    status=$?
    set -e
    elapsed=$(($(date +%s) - started))

    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    done_secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    secs=${done_secs:-$elapsed}
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
    last=$(grep -a -E '^#[0-9]+[[:space:]]+(DONE|pulse|NEW|REDUCE|INITED)' "$log" | tail -1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' <<<"$last")
    corp=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$last")

    # libFuzzer also writes a slow-unit file for an input that took over 10 s; below the timeout
    # that is the shared machine's timing, not a broken promise, so it is counted, not saved.
    shopt -s nullglob
    broken=()
    slow=0
    for artifact in "$artifacts"/*; do
        if [[ $(basename "$artifact") == slow-unit-* ]]; then
            slow=$((slow + 1))
        else
            broken+=("$artifact")
        fi
    done
    shopt -u nullglob
    slowest=$(sed -n 's/^stat::slowest_unit_time_sec: *//p' "$log" | tail -1)
    if [[ $status -ne 0 || ${#broken[@]} -gt 0 ]]; then
        found=1
        why=$(grep -m1 -E '^broken promise:|^SUMMARY:' "$log" || echo "exit status $status")
        for input in "${broken[@]}"; do
            cp "$input" "fuzz/regressions/$target/"
            echo "$target: saved fuzz/regressions/$target/$(basename "$input") (commit it)"
        done
        figures="FOUND A FAILURE after ${runs:-?} executions in $secs s: $why"
    else
        figures="${runs:-?} executions in $secs s (${rate:-?}/s), ${cov:-?} coverage points, corpus ${corp:-?} inputs, peak RSS ${peak:-?} MB: nothing found"
        if [[ $slow -gt 0 ]]; then
            figures+=" (slowest input ${slowest:-?} s, under the 25 s timeout)"
        fi
    fi
    echo "$target: $figures"
    echo "    (log: $log)"
    if [[ $update_doc -eq 1 ]]; then
        bash scripts/update-reliability-doc.sh "$target" "$figures; run of $seconds s"
    fi
done
exit $found
