#!/usr/bin/env bash
# Builds the Debian package with the release preset and tries it on a clean Debian 12: a minimal
# bookworm root (debootstrap) where apt installs the package and the dependencies it declares,
# both programs run, and a purge must leave none of the package's files behind. Runs lintian on
# the package too. Exits non-zero at the first failure.
#
# Usage: scripts/check-package.sh [--no-lintian]
# Needs root (debootstrap, chroot, mount) and the network the first time.
# Environment:
#   JOBS           build jobs, default all cores
#   PACKAGE_CACHE  default ~/.cache/valdane-package: the bootstrapped root as a tarball and apt's
#                  downloads and lists, so that a second run neither bootstraps nor downloads again
#   DEBIAN_MIRROR  default http://deb.debian.org/debian
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"

run_lintian=1
for arg in "$@"; do
    case "$arg" in
        --no-lintian) run_lintian=0 ;;
        -h | --help)
            sed -n '2,13p' "$0"
            exit 0
            ;;
        *)
            echo "check-package: unknown argument: $arg" >&2
            exit 2
            ;;
    esac
done
if [[ $(id -u) -ne 0 ]]; then
    echo "check-package: must run as root (debootstrap, chroot and mount need it)" >&2
    exit 1
fi

started=$SECONDS
stage() {
    echo
    echo "==> [$((SECONDS - started)) s] $*"
}

stage "installing build and packaging tools"
bash scripts/install-deps.sh --package

stage "building the package (preset release)"
source scripts/lib/build-dir.sh
build=$(preset_dir release)
# The release build has no tests; finding GoogleTest or Google Benchmark is made an error, so this
# also proves the package builds without them.
cmake --preset release --no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}"
rm -f "$build"/*.deb
cpack --preset release
shopt -s nullglob
debs=("$build"/*.deb)
shopt -u nullglob
if [[ ${#debs[@]} -ne 1 ]]; then
    echo "check-package: expected one .deb in $build, found ${#debs[@]}" >&2
    exit 1
fi
deb=${debs[0]}
package=$(dpkg-deb --field "$deb" Package)
source "$build/version.sh"  # VALDANE_VERSION
dpkg-deb --field "$deb" Package Version Architecture Depends Installed-Size

if [[ $run_lintian -eq 1 ]]; then
    stage "lintian"
    lintian --fail-on error --suppress-tags-from-file "$repo_root/scripts/lib/lintian-suppress" \
        "$deb"
fi

cache=${PACKAGE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/valdane-package}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
base=$cache/bookworm-minbase.tar
mkdir -p "$cache/debootstrap" "$cache/archives" "$cache/lists"

if [[ ! -f $base ]]; then
    stage "bootstrapping a minimal Debian 12 (once; kept in $base)"
    scratch=$(mktemp -d "$cache/bootstrap.XXXXXX")
    trap 'rm -rf --one-file-system "$scratch"' EXIT
    debootstrap --variant=minbase --cache-dir="$cache/debootstrap" bookworm "$scratch" "$mirror"
    tar -C "$scratch" -cf "$base.part" .
    mv "$base.part" "$base"
    rm -rf --one-file-system "$scratch"
fi

# What goes into the fresh root: the package, the script that tries it, and the demo tool, which
# is no part of the package but makes a save state for the programs to work on.
work=$(mktemp -d)
trap 'rm -rf --one-file-system "$work"' EXIT
mkdir "$work/root"
cp "$deb" "$work/package.deb"
cp "$build/bin/valdane-make-demo" "$work/"
cat >"$work/try-package.sh" <<'INNER'
set -euo pipefail
package=$1 version=$2
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
fail() {
    echo "check-package: $*" >&2
    exit 1
}
step() { echo "--> $*"; }

step "apt-get install ./package.deb"
apt-get update -qq
apt-get install -y -q --no-install-recommends /tmp/package.deb
dpkg -L "$package" | sort >/tmp/files

step "valdane-state --help, dump and apply"
valdane-state --help | grep -q '^Usage:' || fail "valdane-state --help printed no usage"
/tmp/valdane-make-demo /tmp/demo.zs1 >/dev/null
valdane-state dump /tmp/demo.zs1 | grep -q '"ok":true' || fail "valdane-state dump failed"
valdane-state apply /tmp/demo.zs1 'txtPower[2]=99' | grep -q '"txtPower":\["[^"]*","[^"]*","99"' ||
    fail "valdane-state apply did not save the value"

step "valdane-editor --version (offscreen)"
shown=$(QT_QPA_PLATFORM=offscreen valdane-editor --version)
[[ $shown == "valdane-editor $version" ]] || fail "valdane-editor --version printed '$shown'"

step "apt-get purge $package"
apt-get purge -y -q "$package"
if dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | grep -q .; then
    fail "dpkg still knows $package after the purge"
fi
# Every file of the package is gone; a folder may stay only while another package owns it.
left=0
while read -r path; do
    [[ -e $path || -L $path ]] || continue
    if [[ -d $path && ! -L $path ]] && dpkg-query -S "$path" >/dev/null 2>&1; then
        continue
    fi
    echo "left behind: $path" >&2
    left=1
done </tmp/files
[[ $left -eq 0 ]] || fail "the purge left files of $package behind"
step "installed, ran and purged cleanly"
INNER

stage "installing, running and purging $package in a fresh root"
# The root is unpacked into memory inside a mount namespace of its own: the root and every mount
# in it vanish when the namespace ends, whatever happens inside, so there is nothing to clean up.
unshare --mount --propagation private -- bash -c '
    set -e
    work=$1 base=$2 cache=$3 mirror=$4
    shift 4
    root=$work/root
    mount -t tmpfs -o mode=755 tmpfs "$root"
    tar -C "$root" -xf "$base"
    printf "deb %s %s main\n" "$mirror" bookworm "$mirror" bookworm-updates \
        "http://deb.debian.org/debian-security" bookworm-security >"$root/etc/apt/sources.list"
    # A root thrown away afterwards: apt may download as root.
    echo "APT::Sandbox::User \"root\";" >"$root/etc/apt/apt.conf.d/99sandbox"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    cp "$work/package.deb" "$work/valdane-make-demo" "$work/try-package.sh" "$root/tmp/"
    mount -t proc proc "$root/proc"
    mount --bind /dev/pts "$root/dev/pts"
    mount --bind "$cache/archives" "$root/var/cache/apt/archives"
    mount --bind "$cache/lists" "$root/var/lib/apt/lists"
    exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        bash /tmp/try-package.sh "$@"
' check-package "$work" "$base" "$cache" "$mirror" "$package" "$VALDANE_VERSION"

stage "package $(basename "$deb") passed"
