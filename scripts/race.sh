#!/usr/bin/env bash
# Races `valdane-state apply` against an emulator-like writer (truncate and write in chunks,
# truncate and one write, a copy renamed over the file) and against a second apply, RUNS times for
# each kind of state and writer, and writes the outcomes to docs/reliability.md. The short version
# runs in every ctest stage (race_tests).
#
# Usage: scripts/race.sh [RUNS] [--build-dir DIR] [--no-doc]   (RUNS default 200)
# Exits 1 when any run lost the emulator's save or an edit, mixed versions, left a file behind or
# exited 0 without its edit.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"

runs=200
build_dir=""
update_doc=1
while [[ $# -gt 0 ]]; do
    case "$1" in
        --build-dir)
            build_dir=$2
            shift
            ;;
        --no-doc) update_doc=0 ;;
        [0-9]*) runs=$1 ;;
        *)
            echo "usage: $0 [RUNS] [--build-dir DIR] [--no-doc]" >&2
            exit 2
            ;;
    esac
    shift
done

source scripts/lib/build-dir.sh
[[ -n $build_dir ]] || build_dir=$(default_build_dir)
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target race valdane-state

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
set +e
"$build_dir/bin/race" "$build_dir/bin/valdane-state" "$runs" | tee "$log"
status=${PIPESTATUS[0]}
set -e

if [[ $update_doc -eq 1 ]]; then
    # One row per kind of state, its writers joined.
    while IFS= read -r kind; do
        figures=$(grep "^$kind, " "$log" | sed "s/^$kind, //" | paste -sd ';' - | sed 's/;/; /g')
        bash scripts/update-reliability-doc.sh "race: $kind" "$figures"
    done < <(grep -v '^ ' "$log" | sed 's/, .*//' | sort -u)
fi
exit "$status"
