#!/usr/bin/env bash
# Checks an installed program's command line: --version, --help and -h answer on the output
# stream, a wrong argument fails with the usage on the error stream, and without a display
# the program says so.
#
#   check-command-line.sh PROGRAM VERSION
set -euo pipefail
program=$1 version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0

fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$out/out" 2>"$out/err"
}
expect_status() {
    local want=$1 status=0
    shift
    run "$@" || status=$?
    [ "$status" = "$want" ] || fail "brimline $* exited with $status, not $want"
}
expect_status 0 --version
[ "$(cat "$out/out")" = "Brimline $version" ] || fail "--version printed '$(cat "$out/out")'"
for help in --help -h; do
    expect_status 0 $help
    grep -q '^Usage: brimline \[options\]' "$out/out" || fail "$help printed no usage"
    grep -q -e '--version' "$out/out" || fail "$help does not mention --version"
    [ ! -s "$out/err" ] || fail "$help wrote to the error stream"
done
for wrong in --bogus -x folder --help-all; do
    expect_status 2 $wrong
    grep -q '^Usage: brimline \[options\]' "$out/err" || fail "brimline $wrong: no usage"
    name=${wrong#--}
    grep -q -e "'${name#-}'" "$out/err" || fail "brimline $wrong: the error does not name it"
    [ ! -s "$out/out" ] || fail "brimline $wrong wrote to the output stream"
done
expect_status 1
grep -q 'no display found' "$out/err" || fail "without a display: '$(cat "$out/err")'"

[ "$failures" = 0 ] || exit 1
echo "command line as expected"
