#!/usr/bin/env bash
# folder-size as a command: its usage, its exit statuses and what it prints, run as a script
# would run it.
set -uo pipefail
program=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0
passes=0

# expect NAME STATUS PATTERN COMMAND...: COMMAND exits with STATUS and its standard output and
# error together match the extended regular expression PATTERN.
expect() {
    local name=$1 status=$2 pattern=$3 said code
    shift 3
    said=$("$@" 2>&1)
    code=$?
    if [ "$code" -ne "$status" ] || ! grep -Eq -- "$pattern" <<<"$said"; then
        echo "FAILED $name: exit $code (wanted $status), said:"
        echo "$said"
        failures=$((failures + 1))
    else
        echo "ok $name"
        passes=$((passes + 1))
    fi
}

mkdir -p "$tree/a/sub" "$tree/w0/top" "$tree/w1/top" "$tree/big" "$tree/proj/.git"
head -c 1000 /dev/zero >"$tree/a/one"
head -c 24 /dev/zero >"$tree/a/sub/two"
head -c 5000 /dev/zero >"$tree/w1/top/f"
truncate -s 4G "$tree/big/huge"
head -c 3000 /dev/zero >"$tree/proj/.git/HEAD"
head -c 10 /dev/zero >"$tree/proj/main.c"
ln -s nowhere "$tree/proj/old"
ln -s main.c "$tree/proj/latest"

expect help 0 '^Usage: folder-size .*FOLDER' "$program" --help
expect help-tells-the-statuses 0 'Exit status: 0 when' "$program" --help
expect no-folder 2 '^Usage: folder-size' "$program"
expect only-options 2 '^Usage: folder-size' "$program" --threads=2
expect unknown-option 2 'unknown option' "$program" --frobnicate "$tree/a"
expect bad-threads 2 'number of threads' "$program" --threads=two "$tree/a"
expect no-threads 2 'number of threads' "$program" --threads=0 "$tree/a"
expect bad-stall-seconds 2 'number of seconds' "$program" --stall-seconds=soon "$tree/a"
expect no-stall-seconds 2 'number of seconds' "$program" --stall-seconds=0 "$tree/a"
expect stall-seconds 0 '^1024$' "$program" --stall-seconds=1 "$tree/a"
expect bad-writer 2 'WRITER is xorriso' "$program" --disc-image=nero "$tree/a"
expect total 0 '^1024$' "$program" --threads=2 "$tree/a"
expect after-dashes 0 '^1024$' "$program" -- "$tree/a"
expect missing-folder 1 '^folder-size: ' "$program" "$tree/a" "$tree/missing"
all=$("$program" --disc-image=all "$tree/a")
each=$(for writer in xorriso libisofs genisoimage genisoimage-visible brasero brasero-renamed; do
    "$program" --disc-image=$writer "$tree/a" | head -1
done)
expect all-writers-in-the-tables-order 0 '' test "$all" = "$each"
expect brasero-leaves-hidden-out 0 "hidden-left-out	1	/proj/.git" \
    "$program" --disc-image=brasero "$tree/proj"
expect brasero-leaves-broken-links-out 0 "broken-link-left-out	1	/proj/old" \
    "$program" --disc-image=brasero "$tree/proj"
expect brasero-replaces-links 0 "link-replaced	1	/proj/latest" \
    "$program" --disc-image=brasero "$tree/proj"
# Two lines of 32 digits, two spaces, the path less its slash ("proj/main.c", "proj/latest") and
# a newline: 46 bytes each.
expect brasero-checksum-file 0 "checksum-file	2	92" "$program" --disc-image=brasero "$tree/proj"
# A hidden watched folder is kept whole: nothing of it is left out.
mkdir -p "$tree/.cfg" && printf x >"$tree/.cfg/settings"
expect brasero-keeps-a-hidden-watched-folder 0 '' \
    sh -c '! "$1" --disc-image=brasero "$2" | grep left-out' sh "$program" "$tree/.cfg"
expect too-large-for-xorriso 1 '^-$' "$program" --disc-image=all "$tree/big"
expect xfburn-refuses 0 "refused	1	$tree/w1/top" \
    "$program" --disc-image=libisofs "$tree/w0/top" "$tree/w1/top"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
