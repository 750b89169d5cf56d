#!/usr/bin/env bash
# Builds and tests the project: a normal build, then an ASan/UBSan build.
# The caller's environment (e.g. GTEST_FILTER, CTEST_OUTPUT_ON_FAILURE) is passed through untouched.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"

source scripts/lib/build-dir.sh

stage() {
    echo
    echo "==> $*"
}

# Later stages (fuzz runs, soak tests) go here; keep them fast enough for CI.
extra_checks() {
    # A minute of each fuzz target (clang, the fuzz preset), then the short soaks; the fault
    # tests and the 500-cycle soak test already ran in both ctest stages.
    bash scripts/fuzz.sh 60 --no-doc
    bash scripts/soak.sh --short --no-doc
    if grep -q '^VALDANE_WITH_QT:BOOL=ON' "$(preset_dir default)/CMakeCache.txt"; then
        bash scripts/soak.sh --short --window qt --no-doc
    fi
}

stage "installing build dependencies"
# RetroArch too: one test checks a state it wrote itself for our own test cartridge.
bash scripts/install-deps.sh --emulators

stage "default build: configure, build, test"
cmake --preset default
cmake --build --preset default -j2
ctest --preset default

stage "sanitizer build (asan): configure, build, test"
cmake --preset asan
cmake --build --preset asan -j2
ctest --preset asan

stage "extra checks"
extra_checks

stage "all tests passed"
