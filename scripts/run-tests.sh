#!/usr/bin/env bash
# Builds and tests the project: a normal build, then an ASan/UBSan build.
# The caller's environment (e.g. GTEST_FILTER, CTEST_OUTPUT_ON_FAILURE) is passed through untouched.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"

stage() {
    echo
    echo "==> $*"
}

# Later stages (fuzz runs, soak tests) go here; keep them fast enough for CI.
extra_checks() {
    return 0
}

stage "installing build dependencies"
bash scripts/install-deps.sh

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
