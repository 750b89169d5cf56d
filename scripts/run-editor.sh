#!/usr/bin/env bash
# Builds the project and starts the editor with a freshly generated demo state.
# Without the GUI (Qt not built) it dumps the demo state with the CLI instead.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"

bash scripts/install-deps.sh

source scripts/lib/build-dir.sh
build=$(preset_dir default)

echo "==> configuring (preset default)"
cmake --preset default >/dev/null
# Only the programs this script runs: the tests and benchmarks are for scripts/run-tests.sh.
targets=(valdane-make-demo valdane-state)
if grep -q '^VALDANE_WITH_QT:BOOL=ON' "$build/CMakeCache.txt"; then
    targets+=(valdane-editor)
fi
echo "==> building ${targets[*]} (the first build takes a few minutes on two cores, later ones seconds)"
start=$SECONDS
cmake --build --preset default -j2 --target "${targets[@]}"
echo "==> built in $((SECONDS - start)) s"
editor=$build/bin/valdane-editor
make_demo=$build/bin/valdane-make-demo
cli=$build/bin/valdane-state
demo=$build/demo/demo.zs1

if [[ ! -x $make_demo ]]; then
    echo "run-editor: $make_demo was not built" >&2
    exit 1
fi

mkdir -p "$(dirname "$demo")"
"$make_demo" "$demo"

if [[ -x $editor ]]; then
    echo "==> starting the editor with $demo (File > Open picks another save state)"
    if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
        echo "run-editor: no DISPLAY or WAYLAND_DISPLAY set; running under xvfb-run (virtual display, nothing visible)"
        exec xvfb-run -a "$editor" "$demo"
    fi
    exec "$editor" "$demo"
fi

echo "==> editor not built; dumping $demo with $cli"
exec "$cli" dump "$demo"
