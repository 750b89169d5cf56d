# Sourced by the scripts. The build folders are the presets' own (CMakePresets.json); nothing here
# names one.
#   preset_dir NAME         prints the build folder of configure preset NAME
#   configured_dir NAME     the same, after configuring the preset where it is not configured yet
#   default_build_dir       configured_dir default: the build the measurement scripts use
preset_dir() {
    cmake -DPRESET="$1" -P "$(dirname "${BASH_SOURCE[0]}")/preset-dir.cmake"
}

configured_dir() {
    local dir
    dir=$(preset_dir "$1")
    if [[ ! -f "$dir/CMakeCache.txt" ]]; then
        (cd "$(dirname "${BASH_SOURCE[0]}")/../.." && cmake --preset "$1" >&2)
    fi
    echo "$dir"
}

default_build_dir() {
    configured_dir default
}
