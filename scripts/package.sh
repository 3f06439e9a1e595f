#!/usr/bin/env bash
# Builds Brimline's Debian package with CPack, from a release build with Debian's hardening
# flags, and checks it: lintian must report no error, and the package must hold a stripped
# program, the menu entry, the icons, the metadata, the manual page, copyright and changelog.
#
#   bash scripts/package.sh      -> build/package/brimline_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

build=build/package
flags() {
    DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"
}
rm -f "$build"/brimline_*.deb
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMLINE_WERROR=ON \
    -DBRIMLINE_TESTS=OFF -DBRIMLINE_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
    -DCMAKE_STRIP="$PWD/packaging/strip-like-debian.sh" >/dev/null
cmake --build "$build" -j2
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
deb=$(ls "$build"/brimline_*.deb)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"

contents=$(dpkg-deb --contents "$deb")
id=example.brimline.brimline
missing=0
for file in usr/bin/brimline usr/share/applications/$id.desktop \
    usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/icons/hicolor/16x16/apps/$id.png usr/share/icons/hicolor/256x256/apps/$id.png \
    usr/share/man/man1/brimline.1.gz usr/share/doc/brimline/copyright \
    usr/share/doc/brimline/changelog.gz; do
    grep -q " \./$file\$" <<<"$contents" || { echo "missing from the package: $file" >&2; missing=1; }
done
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
file "$unpacked/usr/bin/brimline" | grep -q ', stripped' ||
    { echo "the program in the package is not stripped" >&2; missing=1; }
dpkg-deb --field "$deb" Depends

# Errors fail the script; warnings and notes are shown and left to the reader.
lintian --fail-on error --display-info "$deb"
[ "$missing" = 0 ]
echo "package checked"
