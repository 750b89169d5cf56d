#!/usr/bin/env bash
# Runs the fault-injection tests and writes how many faults were tried, and which were skipped and
# why, to docs/reliability.md. The same tests run in every ctest stage; this adds the figures.
#
# Usage: scripts/faults.sh [--build-dir DIR] [--no-doc]
#   --build-dir  a configured build; default the default preset's, configured if it is not yet
# Environment: JOBS (build jobs, default all cores). Exits 1 when a fault test fails.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"

build_dir=""
update_doc=1
while [[ $# -gt 0 ]]; do
    case "$1" in
        --build-dir)
            build_dir=$2
            shift
            ;;
        --no-doc) update_doc=0 ;;
        *)
            echo "usage: $0 [--build-dir DIR] [--no-doc]" >&2
            exit 2
            ;;
    esac
    shift
done

source scripts/lib/build-dir.sh
[[ -n $build_dir ]] || build_dir=$(default_build_dir)
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target reliability_tests

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
set +e
"$build_dir/bin/reliability_tests" --gtest_filter='LoadFaults.*:SaveFaults.*:FullDisk.*' | tee "$log"
status=${PIPESTATUS[0]}
set -e

tried=$(grep -c '^\[  FAULT   \]' "$log" || true)
tests=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from.*ran.*/\1/p' "$log")
failed=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\{0,1\}, listed below.*/\1/p' "$log")
# A skipped test prints its reason on the line after "Skipped".
skipped=$(awk '/: Skipped$/ { getline reason; print reason }' "$log" | paste -sd ';' -)
figures="$tried faults tried in ${tests:-?} tests"
if [[ $status -eq 0 ]]; then
    figures="$figures, all passed"
else
    figures="$figures: ${failed:-some} FAILED"
fi
[[ -z $skipped ]] || figures="$figures; skipped: $skipped"
echo "faults: $figures"
if [[ $update_doc -eq 1 ]]; then
    bash scripts/update-reliability-doc.sh "faults" "$figures"
fi
exit "$status"
