# Sourced by the measurement scripts. Prints the build to use: build/ when the default preset is
# configured, otherwise a release build in build-soak/, configured here (with the Qt window when
# the first argument is ON).
default_build_dir() {
    local with_qt=${1:-OFF} root
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
    if [[ -f "$root/build/CMakeCache.txt" ]]; then
        echo "$root/build"
        return
    fi
    if [[ ! -f "$root/build-soak/CMakeCache.txt" ]] || [[ $with_qt == ON ]]; then
        cmake -S "$root" -B "$root/build-soak" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DVALDANE_WITH_QT="$with_qt" -DVALDANE_BENCHMARKS=OFF >&2
    fi
    echo "$root/build-soak"
}
