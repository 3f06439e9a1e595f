#!/usr/bin/env bash
# Installs the build into a temporary root and checks what a desktop reads from it, then the
# installed program's command line. The Debian package's autopkgtests (debian/tests) run the
# same checks on the installed package.
#
#   check-installed.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
here=$(dirname "$0")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
status=0
bash "$here/check-desktop-files.sh" "$root" "$id" || status=1
bash "$here/check-command-line.sh" "$root/usr/bin/brimline" "$version" || status=1
exit "$status"
