#!/usr/bin/env bash
# Builds Brimline's Debian packages the way Debian does: the source package from debian/,
# then the program and its -dbgsym package from that source with debhelper; lintian must find
# no error and no warning in either (its info and pedantic notes are shown).
#
#   bash scripts/package.sh              -> build/package/brimline_VERSION_ARCH.deb (and the
#                                           -dbgsym package, the .dsc, .tar.xz and .changes)
#   bash scripts/package.sh --autopkgtest   also installs the packages on this machine and
#                                           runs their tests (debian/tests) with autopkgtest
#   bash scripts/package.sh --reproducible  also builds the same source again at another path
#                                           and fails unless each .deb is the same to the byte
set -euo pipefail
cd "$(dirname "$0")/.."
autopkgtest=no reproducible=no
for option in "$@"; do
    case "$option" in
        --autopkgtest) autopkgtest=yes ;;
        --reproducible) reproducible=yes ;;
        *) echo "usage: bash scripts/package.sh [--autopkgtest] [--reproducible]" >&2; exit 2 ;;
    esac
done
source scripts/packages.sh
install_missing "${PACKAGE_PACKAGES[@]}"
# What debian/control names for the build, from the distribution.
if ! dpkg-checkbuilddeps 2>/dev/null; then
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends ./
fi

out=build/package
source=$(dpkg-parsechangelog --show-field Source)
version=$(dpkg-parsechangelog --show-field Version)
rm -rf "$out"
mkdir -p "$out/export"
# The source package leaves out what debian/source/options names (the build trees); built
# from its own unpacked copy (just made here, so its unsigned checksums go unchecked), the
# binary packages hold only what the source package holds.
root=$PWD
(cd "$out/export" && dpkg-source --build "$root" >/dev/null &&
    dpkg-source --no-check --extract "${source}_$version.dsc" "../$source-$version" >/dev/null)
rm -rf "$out/export"
(cd "$out/$source-$version" && dpkg-buildpackage --unsigned-source --unsigned-changes \
    --jobs-try=2)
changes=$out/${source}_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).changes
lintian --pedantic --display-info --fail-on error,warning "$changes"
echo "packages built and checked:"
ls -1 "$out"/*.deb

if [ "$autopkgtest" = yes ]; then
    # The null runner tests on this machine: it installs the packages and what the tests need.
    as_root autopkgtest --output-dir "$out/autopkgtest" "$changes" -- null
fi

if [ "$reproducible" = yes ]; then
    # Built again from the same source package, at another path and at another time; debhelper
    # takes every date from debian/changelog (SOURCE_DATE_EPOCH).
    again=$out/again
    mkdir -p "$again"
    echo "building again in $again (log: $again/build.log)"
    (cd "$again" &&
        dpkg-source --no-check --extract "../${source}_$version.dsc" "$source-$version" &&
        cd "$source-$version" &&
        dpkg-buildpackage --unsigned-source --unsigned-changes --build=binary --jobs-try=2) \
        >"$again/build.log" 2>&1 || { tail -n 30 "$again/build.log"; exit 1; }
    differ=0
    for deb in "$out"/*.deb; do
        if cmp "$deb" "$again/${deb##*/}"; then
            echo "identical: ${deb##*/} ($(sha256sum <"$deb" | cut -c1-16)...)"
        else
            differ=1
            diffoscope "$deb" "$again/${deb##*/}" || true
        fi
    done
    [ "$differ" = 0 ] || { echo "the two builds differ" >&2; exit 1; }
fi
