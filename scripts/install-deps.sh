#!/usr/bin/env bash
# Installs the Debian packages needed to build and test; a no-op when all are present.
# Usage: scripts/install-deps.sh [--core-only] [--package] [--emulators]
#   --core-only  skip the Qt/X11/desktop packages (enough for the CLI and its tests)
#   --package    also the tools scripts/check-package.sh uses to build and try the Debian package
#   --emulators  also RetroArch and its three bsnes-mercury cores, so a test can check states
#                RetroArch itself wrote
set -euo pipefail

core_only=0
package_tools=0
emulators=0
for arg in "$@"; do
    case "$arg" in
        --core-only) core_only=1 ;;
        --package) package_tools=1 ;;
        --emulators) emulators=1 ;;
        -h|--help)
            echo "usage: $0 [--core-only] [--package] [--emulators]"
            exit 0
            ;;
        *)
            echo "install-deps: unknown argument: $arg" >&2
            exit 2
            ;;
    esac
done

core_packages=(
    cmake
    g++
    ninja-build
    libgtest-dev
    libbenchmark-dev
    nlohmann-json3-dev
    clang
    libclang-rt-14-dev
    zlib1g-dev
    libxxhash-dev
    pkg-config
    man-db
)

gui_packages=(
    qt6-base-dev
    libgl-dev
    xvfb
    xauth
    x11-apps
    x11-utils
    xdotool
    twm
    # scripts/check-accessibility.sh: a session bus and an AT-SPI listener
    dbus
    at-spi2-core
    python3-pyatspi
    # scripts/screenshot.sh: a desktop's own Qt settings for the dark picture
    qt6ct
    imagemagick
    desktop-file-utils
    appstream
)

# dpkg-shlibdeps (in dpkg-dev) finds the package's dependencies; debootstrap makes the clean
# system it is installed into; lintian checks it.
package_packages=(
    dpkg-dev
    debootstrap
    lintian
)

# RetroArch saves a state only for a core whose .info file (libretro-core-info) it finds.
emulator_packages=(
    retroarch
    libretro-bsnes-mercury-accuracy
    libretro-bsnes-mercury-balanced
    libretro-bsnes-mercury-performance
    libretro-core-info
)

packages=("${core_packages[@]}")
if [[ $core_only -eq 0 ]]; then
    packages+=("${gui_packages[@]}")
fi
if [[ $package_tools -eq 1 ]]; then
    packages+=("${package_packages[@]}")
fi
if [[ $emulators -eq 1 ]]; then
    packages+=("${emulator_packages[@]}")
fi

is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for pkg in "${packages[@]}"; do
    if ! is_installed "$pkg"; then
        missing+=("$pkg")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "all build dependencies present"
    exit 0
fi

echo "install-deps: missing packages: ${missing[*]}"

# apt needs root; fall back to sudo so the script also works from a normal account.
as_root=()
if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        echo "install-deps: must run as root or have sudo available to install: ${missing[*]}" >&2
        exit 1
    fi
fi

# Mirrors and the dpkg lock are occasionally flaky on fresh machines, so retry a few times.
retry() {
    local attempts=3 delay=10 n=1
    while true; do
        if "$@"; then
            return 0
        fi
        if [[ $n -ge $attempts ]]; then
            echo "install-deps: failed after $attempts attempts: $*" >&2
            return 1
        fi
        echo "install-deps: attempt $n/$attempts failed: $*; retrying in ${delay}s" >&2
        sleep "$delay"
        n=$((n + 1))
    done
}

retry "${as_root[@]}" apt-get update
retry "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"

echo "install-deps: installed ${missing[*]}"
