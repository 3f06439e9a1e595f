#!/usr/bin/env bash
# Runs one fuzz target for longer than the test suite does: bash scripts/fuzz.sh TARGET SECONDS
# [libFuzzer options...]. TARGET is number-text, mount-table or drop-reader. New inputs go
# to build/fuzz/tests/fuzz/found/TARGET, a failing input to build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$#" -lt 2 ]; then
    echo "usage: bash scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]" >&2
    exit 2
fi
target=$1
seconds=$2
shift 2
source scripts/packages.sh
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz-$target"
# A small quarantine and no fill of fresh memory make runs twice as fast; use-after-free and
# overflows are still caught.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:max_malloc_fill_size=0}
found=build/fuzz/tests/fuzz/found/$target
mkdir -p "$found" build/fuzz/findings
exec "build/fuzz/tests/fuzz/fuzz-$target" -max_total_time="$seconds" -max_len=512 \
    -print_final_stats=1 -artifact_prefix=build/fuzz/findings/ "$@" \
    "$found" "tests/fuzz/corpus/$target"
