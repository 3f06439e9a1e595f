#!/usr/bin/env bash
# Times bench/folder-size against du, find, gdu and a std::filesystem sum on trees of many
# files, warm cache, with hyperfine; reports its peak memory; then runs the Google Benchmark of
# the walker inside the core (one measuring cycle, the early stop).
#
#   bash scripts/bench.sh [--quick] [--cold]
#
# BRIMLINE_BENCH_BUILD: the build folder (build/bench). BRIMLINE_BENCH_TREES: where the trees
# are made once and kept (/var/tmp/brimline-bench, about 2.4 GB on disk). --quick: fewer runs.
# --cold (root only): also times the 200,000-file tree after dropping the system's caches
# before every run, by thread count; this slows everything else on the machine for a while.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

build=${BRIMLINE_BENCH_BUILD:-build/bench}
trees=${BRIMLINE_BENCH_TREES:-/var/tmp/brimline-bench}
rounds=5
runs_per_round=3
cold=no
for option in "$@"; do
    case $option in
    --quick) rounds=3 runs_per_round=2 ;;
    --cold) cold=yes ;;
    *)
        echo "usage: bash scripts/bench.sh [--quick] [--cold]" >&2
        exit 2
        ;;
    esac
done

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
for tree in tree200k flat100k chain10k sparse5g folders20k; do
    walked=$("$folder_size" "$tree")
    found=$(find "$tree" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.0f", s }')
    verdict=equal
    [ "$walked" = "$found" ] || verdict=DIFFERENT
    printf '  %-10s %14s %14s  %s\n' "$tree" "$walked" "$found" "$verdict"
done

tool_name() {
    case $1 in
    folder-size) echo folder-size ;;
    one-thread) echo "folder-size --threads=1" ;;
    du) echo "du -sb" ;;
    find) echo "find -printf" ;;
    gdu) echo "gdu -n -p -s -a" ;;
    fs-sum) echo "std::filesystem" ;;
    disc-image) echo "folder-size --disc-image=all" ;;
    esac
}

tool_command() {
    case $1 in
    folder-size) echo "$folder_size $2" ;;
    one-thread) echo "$folder_size --threads=1 $2" ;;
    du) echo "du -sb $2" ;;
    find) echo "find $2 -type f -printf '%s\\n'" ;;
    gdu) echo "gdu -n -p -s -a $2" ;;
    fs-sum) echo "$fs_sum $2" ;;
    disc-image) echo "$folder_size --disc-image=all $2" ;;
    esac
}

# time_tree TREE TOOL... : the median wall time of each named tool on TREE, warm cache, with its
# ratio to the first tool and its time per file. The runs are made in rounds, each round in
# another order of the tools, so that other work on the machine weighs on every tool alike.
time_tree() {
    local tree=$1 files round tool order
    shift
    files=$(cat "$tree.files")
    order=$(for tool in "$@"; do tool_name "$tool"; done | paste -sd '|')
    local tools=("$@")
    for ((round = 0; round < rounds; round++)); do
        local arguments=()
        for tool in "${tools[@]}"; do
            arguments+=(-n "$(tool_name "$tool")" "$(tool_command "$tool" "$tree")")
        done
        # Its warnings about outliers say what the rounds are there for; a failure is shown.
        hyperfine -N --style none --warmup 1 --runs "$runs_per_round" \
            --export-json "$results/$tree.$round.json" "${arguments[@]}" \
            >/dev/null 2>"$results/hyperfine.log" || {
            cat "$results/hyperfine.log" >&2
            return 1
        }
        tools=("${tools[@]:1}" "${tools[0]}")
    done
    echo
    echo "== $tree: $files files, warm cache, medians of $((rounds * runs_per_round)) runs"
    # Every run as "name<TAB>seconds", sorted, then the median of each name.
    awk '/"command":/ { sub(/^[^:]*: "/, ""); sub(/",$/, ""); name = $0 }
         /"times":/ { inside = 1; next }
         inside && /\]/ { inside = 0 }
         inside { gsub(/[ ,]/, ""); print name "\t" $0 }' "$results/$tree".*.json |
        sort -t "$(printf '\t')" -k1,1 -k2,2g |
        awk -F '\t' -v order="$order" -v files="$files" '
            { times[$1, ++count[$1]] = $2 }
            END {
                n = split(order, names, "|")
                for (i = 1; i <= n; i++) {
                    c = count[names[i]]
                    median[i] = c % 2 ? times[names[i], (c + 1) / 2] \
                                      : (times[names[i], c / 2] + times[names[i], c / 2 + 1]) / 2
                }
                for (i = 1; i <= n; i++)
                    printf "  %-24s %9.1f ms  %6.2fx %s  %7.3f us/file\n", names[i],
                           median[i] * 1000, median[i] / median[1], names[1],
                           median[i] * 1e6 / files
            }'
}

time_tree tree200k folder-size one-thread du find gdu fs-sum
time_tree flat100k folder-size du find gdu fs-sum
# std::filesystem cannot reach below PATH_MAX, so it has no figure on the deep chain.
time_tree chain10k folder-size du find gdu

# What laying out the disc image of all three writers in the same walk costs, against the plain
# walk: on the tree of 200,000 files, and on folders20k, whose files hold next to nothing.
time_tree tree200k folder-size disc-image
time_tree folders20k folder-size disc-image

echo
echo "== The disc image: folder-size --disc-image=all against xorriso and genisoimage"
echo "   (as K3b runs it), in bytes; the libisofs writer is checked against libisofs by the tests"
for tree in tree200k flat100k folders20k; do
    # One line for each writer: xorriso, libisofs, genisoimage.
    estimated=$("$folder_size" --disc-image=all "$tree")
    sectors=$(LC_ALL=C.UTF-8 xorriso -as mkisofs -J -R -quiet -print-size -graft-points \
        "$tree/=$tree" 2>/dev/null)
    k3b=$(LC_ALL=C.UTF-8 genisoimage -gui -graft-points -print-size -quiet -rational-rock \
        -joliet -joliet-long -no-cache-inodes -full-iso9660-filenames -disable-deep-relocation \
        -iso-level 3 "$tree/=$tree" 2>/dev/null)
    for writer in xorriso genisoimage; do
        line=1 told=$sectors
        [ $writer = genisoimage ] && line=3 told=$k3b
        mine=$(echo "$estimated" | sed -n ${line}p)
        verdict=equal
        [ "$mine" = "$((told * 2048))" ] || verdict=DIFFERENT
        printf '  %-10s %-12s %14s %14s  %s\n' "$tree" $writer "$mine" "$((told * 2048))" \
            "$verdict"
    done
    printf '  %-10s %-12s %14s\n' "$tree" libisofs "$(echo "$estimated" | sed -n 2p)"
done

echo
echo "== Peak memory of folder-size (maximum resident set)"
for tree in tree200k flat100k chain10k folders20k; do
    printf '  %-10s %s KiB, %s KiB with the disc image of each writer\n' "$tree" \
        "$(/usr/bin/time -f %M "$folder_size" "$tree" 2>&1 >/dev/null)" \
        "$(/usr/bin/time -f %M "$folder_size" --disc-image=all "$tree" 2>&1 >/dev/null)"
done

echo
echo "== Inside the core (Google Benchmark)"
BRIMLINE_BENCH_TREES=$trees "$OLDPWD/$build/bench/brimline-bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, -v cores="$(nproc)" '
        /_median"?,/ {
            name = $1; gsub(/"/, "", name); sub(/(\/real_time)?_median$/, "", name)
            median[name] = $3; unit = $5; gsub(/"/, "", unit)
            printf "  %-28s %10.3f %s (median)\n", name, $3, unit
        }
        END {
            if (median["sparseFullWalk"] > 0)
                printf "  early stop on sparse5g: %.5f of the full walk\n",
                       median["sparseEarlyStop"] / median["sparseFullWalk"]
            if (median["walk200k/1"] > 0)
                printf "  walk200k: 2 threads %.2fx, 8 threads %.2fx as fast as 1\n",
                       median["walk200k/1"] / median["walk200k/2"],
                       median["walk200k/1"] / median["walk200k/8"]
            if (median["statOneFile"] > 0)
                printf "  one stat costs %.2f us: %.2f us per file on %d cores at best\n",
                       median["statOneFile"], median["statOneFile"] / cores, cores
        }'

if [ "$cold" = yes ]; then
    echo
    echo "== tree200k, cold cache (caches dropped before each run), medians of 5 runs"
    hyperfine --style none --runs 5 --prepare 'sync; echo 3 > /proc/sys/vm/drop_caches' \
        --export-csv "$results/cold.csv" \
        -n "1 thread" "$folder_size --threads=1 tree200k" \
        -n "2 threads" "$folder_size --threads=2 tree200k" \
        -n "4 threads" "$folder_size --threads=4 tree200k" \
        -n "8 threads" "$folder_size --threads=8 tree200k" \
        -n "du -sb" "du -sb tree200k" >/dev/null
    awk -F, 'NR == 1 { next } NR == 2 { base = $4 }
        { printf "  %-18s %10.1f ms  %6.2fx as fast as 1 thread\n", $1, $4 * 1000, base / $4 }' \
        "$results/cold.csv"
fi
