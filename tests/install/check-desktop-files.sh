#!/usr/bin/env bash
# Checks what a desktop reads from an installed tree with Debian's own validators: the menu
# entry, the AppStream metadata, the manual page and the icons, and that the menu entry starts
# an installed program. The tree is a temporary install root, or / for the installed package.
#
#   check-desktop-files.sh ROOT APP_ID
set -euo pipefail
root=$1 id=$2
share=$root/usr/share
failures=0

fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Runs a validator that must print nothing at all: no error, no warning, no hint.
silent() {
    local output
    if ! output=$("$@" 2>&1) || [ -n "$output" ]; then
        fail "$*"
        echo "$output" >&2
    fi
}

silent desktop-file-validate "$share/applications/$id.desktop"
# The only note left: AppStream cannot tell a reserved top-level domain from a real one.
output=$(appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $output"
if grep -v -e '^$' -e 'Validation was successful' -e "cid-maybe-not-rdns $id" <<<"$output"; then
    fail "appstreamcli validate left notes"
fi
# The metadata with the menu entry and icons it names, in a tree of their own: / holds other
# programs' metadata too.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
(cd "$root" && find usr/share/metainfo usr/share/applications usr/share/icons -name "$id.*" \
    -exec cp --parents -t "$tree" {} +)
output=$(appstreamcli validate-tree --no-net "$tree/usr" 2>&1) ||
    fail "appstreamcli validate-tree: $output"
silent mandoc -T lint -W style "$share/man/man1/brimline.1.gz"

# The icon theme: each fixed size a PNG of exactly that size, and the scalable drawing.
png_size() {
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG file.
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" \
        $5*16777216+$6*65536+$7*256+$8 }'
}
for size in 16 24 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
    if [ ! -f "$icon" ]; then
        fail "no icon $icon"
    elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
        fail "$icon is $(png_size "$icon"), not ${size}x${size}"
    fi
done
[ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"

# The menu entry starts the installed program by name.
exec_line=$(sed -n 's/^Exec=//p' "$share/applications/$id.desktop")
[ -x "$root/usr/bin/${exec_line%% *}" ] ||
    fail "the menu entry's Exec names no installed program: $exec_line"

[ "$failures" = 0 ] || exit 1
echo "installed files valid"
