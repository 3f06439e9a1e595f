#!/usr/bin/env bash
# folder-size.exe under Wine against the Linux folder-size on the same small trees: the same
# totals, the same image size for every writer (--disc-image=all) and, writer by writer, the same
# changes to names. folder-size-like-linux.sh LINUX-FOLDER-SIZE WINDOWS-COMMAND...
# Exits 77 (skipped) when the Linux build's folder-size is not there to compare with.
set -uo pipefail
linux=$1
shift
if [ ! -x "$linux" ]; then
    echo "no Linux folder-size at '$linux' to compare with: build the dev preset first"
    exit 77
fi
windows=("$@")
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

# Wine shows the machine's root as drive Z:.
windowsPath() {
    local path=${1//\//\\}
    printf 'Z:%s' "$path"
}

# file PATH SIZE: a file of SIZE bytes below the tree, its folders made on the way.
file() {
    mkdir -p "$(dirname "$tree/$1")"
    head -c "$2" /dev/zero | tr '\0' 'x' >"$tree/$1"
}

# Three watched folders: sizes around a sector, nested folders, Japanese names, names longer
# than Joliet's 64 characters and than ISO 9660's 31, and one folder deeper than eight levels.
file small/empty 0
file small/one 1
file small/a/sector-less-one 2047
file small/a/sector 2048
file small/a/b/c/d/large 300000
mkdir -p "$tree/small/a/empty-folder"
file 日本語/写真/夏休み.jpg 12345
file "日本語/写真/ふゆやすみ/雪だるま ☃.png" 4096
file "日本語/書類/見積書（第２版）.txt" 777
mkdir -p "$tree/日本語/空のフォルダ"
long=$(printf 'l%.0s' {1..120})
kanji=$(printf '漢%.0s' {1..70})
file "long/$long.txt" 10
file "long/$kanji/$kanji.bin" 20000
file "long/1/2/3/4/5/6/7/8/9/10/deep.txt" 5000
file "long/MiXeD case and spaces.TXT" 2049
# Links to folders made by Linux, which Wine shows as reparse points without a tag: never
# followed, not even the one that leads back up (followed, it would never end). Wine shows a link
# to a file as that file and hides a link that leads nowhere, so there is neither.
file links/real/data 4000
ln -s ../real "$tree/links/real/up"
ln -s real "$tree/links/to-folder"

# compare WHAT ARGUMENTS...: both programs print the same and exit alike. Standard output and
# standard error are compared apart: the two programs may interleave them differently.
compare() {
    local what=$1 said_linux said_windows code_linux code_windows
    shift
    said_linux=$("$linux" "$@" 2>"$tree/linux-errors")
    code_linux=$?
    said_linux+=$'\n'$(cat "$tree/linux-errors")
    local translated=() argument
    for argument in "$@"; do
        if [[ $argument == /* ]]; then
            translated+=("$(windowsPath "$argument")")
        else
            translated+=("$argument")
        fi
    done
    said_windows=$(timeout 120 "${windows[@]}" "${translated[@]}" 2>"$tree/windows-errors" |
        tr -d '\r')
    code_windows=${PIPESTATUS[0]}
    said_windows+=$'\n'$(tr -d '\r' <"$tree/windows-errors")
    if [ "$said_linux" != "$said_windows" ] || [ "$code_linux" -ne "$code_windows" ]; then
        echo "FAILED $what: Linux exited $code_linux and printed:"
        echo "$said_linux"
        echo "Windows exited $code_windows and printed:"
        echo "$said_windows"
        failures=$((failures + 1))
    else
        echo "ok $what:" $said_linux
    fi
}

cd "$tree" || exit 1
for folder in small 日本語 long links; do
    compare "total of $folder" "$tree/$folder"
done
compare "total of the three" "$tree/small" "$tree/日本語" "$tree/long"
compare "every writer's image" --disc-image=all "$tree/small" "$tree/日本語" "$tree/long"
compare "every writer's image of links" --disc-image=all "$tree/links"
for writer in xorriso libisofs genisoimage genisoimage-visible brasero brasero-renamed; do
    compare "$writer's image and changes" --disc-image="$writer" \
        "$tree/small" "$tree/日本語" "$tree/long"
done
exit $((failures > 0))
