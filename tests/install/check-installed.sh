#!/usr/bin/env bash
# Installs the build into a temporary root and checks what a desktop reads from it with
# Debian's own validators, then the installed program's command line.
#
#   check-installed.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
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

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
share=$root/usr/share

silent desktop-file-validate "$share/applications/$id.desktop"
# The only note left: AppStream cannot tell a reserved top-level domain from a real one.
output=$(appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $output"
if grep -v -e '^$' -e 'Validation was successful' -e "cid-maybe-not-rdns $id" <<<"$output"; then
    fail "appstreamcli validate left notes"
fi
output=$(appstreamcli validate-tree --no-net "$root/usr" 2>&1) ||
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
program=$root/usr/bin/${exec_line%% *}
[ -x "$program" ] || fail "the menu entry's Exec names no installed program: $exec_line"

# The command line answers without any display.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$root/out" 2>"$root/err"
}
expect_status() {
    local want=$1 status=0
    shift
    run "$@" || status=$?
    [ "$status" = "$want" ] || fail "brimline $* exited with $status, not $want"
}
expect_status 0 --version
[ "$(cat "$root/out")" = "Brimline $version" ] || fail "--version printed '$(cat "$root/out")'"
for help in --help -h; do
    expect_status 0 $help
    grep -q '^Usage: brimline \[options\]' "$root/out" || fail "$help printed no usage"
    grep -q -e '--version' "$root/out" || fail "$help does not mention --version"
    [ ! -s "$root/err" ] || fail "$help wrote to the error stream"
done
for wrong in --bogus -x folder --help-all; do
    expect_status 2 $wrong
    grep -q '^Usage: brimline \[options\]' "$root/err" || fail "brimline $wrong: no usage"
    name=${wrong#--}
    grep -q -e "'${name#-}'" "$root/err" || fail "brimline $wrong: the error does not name it"
    [ ! -s "$root/out" ] || fail "brimline $wrong wrote to the output stream"
done
expect_status 1
grep -q 'no display found' "$root/err" || fail "without a display: '$(cat "$root/err")'"

[ "$failures" = 0 ] || exit 1
echo "installed files valid; command line as expected"
