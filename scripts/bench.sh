#!/usr/bin/env bash
# Times bench/folder-size against du, find, gdu and a std::filesystem sum on trees of many
# files, warm cache, with hyperfine; reports its peak memory; then runs the Google Benchmark of
# the walker inside the core (one measuring cycle, the early stop).
#
#   bash scripts/bench.sh [--quick]
#
# BRIMLINE_BENCH_BUILD: the build folder (build/bench). BRIMLINE_BENCH_TREES: where the trees
# are made once and kept (/var/tmp/brimline-bench, about 1.6 GB on disk). --quick: fewer runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

build=${BRIMLINE_BENCH_BUILD:-build/bench}
trees=${BRIMLINE_BENCH_TREES:-/var/tmp/brimline-bench}
runs=15
if [ "${1:-}" = --quick ]; then
    runs=5
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMLINE_WERROR=ON \
    -DBRIMLINE_WINDOW=OFF -DBRIMLINE_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target folder-size fs-sum bench-trees brimline-bench
folder_size=$PWD/$build/bench/folder-size
fs_sum=$PWD/$build/bench/fs-sum
"$build/bench/bench-trees" "$trees"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
cd "$trees"

echo
echo "== Exact totals: folder-size against the sum of find's sizes"
for tree in tree200k flat100k chain10k sparse5g; do
    walked=$("$folder_size" "$tree")
    found=$(find "$tree" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.0f", s }')
    verdict=equal
    [ "$walked" = "$found" ] || verdict=DIFFERENT
    printf '  %-10s %14s %14s  %s\n' "$tree" "$walked" "$found" "$verdict"
done

# time_tree TREE TOOL... : hyperfine medians of the named tools on TREE, with ratios to
# folder-size and the wall time per file.
time_tree() {
    local tree=$1 files
    shift
    files=$(cat "$tree.files")
    local arguments=()
    local tool
    for tool in "$@"; do
        case $tool in
        folder-size) arguments+=(-n folder-size "$folder_size $tree") ;;
        du) arguments+=(-n "du -sb" "du -sb $tree") ;;
        find) arguments+=(-n "find -printf" "find $tree -type f -printf '%s\\n'") ;;
        gdu) arguments+=(-n "gdu -n -p -s -a" "gdu -n -p -s -a $tree") ;;
        fs-sum) arguments+=(-n "std::filesystem" "$fs_sum $tree") ;;
        esac
    done
    hyperfine -N --style none --warmup 3 --runs "$runs" --export-csv "$results/$tree.csv" \
        "${arguments[@]}" >/dev/null
    echo
    echo "== $tree: $files files, warm cache, medians of $runs runs"
    awk -F, -v files="$files" '
        NR == 1 { next }
        NR == 2 { base = $4 }
        { printf "  %-18s %10.1f ms  %6.2fx folder-size  %7.3f us/file\n",
                 $1, $4 * 1000, $4 / base, $4 * 1e6 / files }' "$results/$tree.csv"
}

time_tree tree200k folder-size du find gdu fs-sum
time_tree flat100k folder-size du find gdu fs-sum
# std::filesystem cannot reach below PATH_MAX, so it has no figure on the deep chain.
time_tree chain10k folder-size du find gdu

echo
echo "== Peak memory of folder-size (maximum resident set)"
for tree in tree200k flat100k chain10k; do
    printf '  %-10s %s KiB\n' "$tree" "$(/usr/bin/time -f %M "$folder_size" "$tree" 2>&1 >/dev/null)"
done

echo
echo "== Inside the core (Google Benchmark)"
BRIMLINE_BENCH_TREES=$trees "$OLDPWD/$build/bench/brimline-bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '
        /_median"?,/ {
            name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
            median[name] = $3; unit = $5; gsub(/"/, "", unit)
            printf "  %-28s %10.2f %s (median)\n", name, $3, unit
        }
        END {
            if (median["sparseFullWalk"] > 0)
                printf "  early stop on sparse5g: %.4f of the full walk\n",
                       median["sparseEarlyStop"] / median["sparseFullWalk"]
        }'
