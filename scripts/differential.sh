#!/usr/bin/env bash
# Checks the disc-image estimate against each writer on seeded trees made to find where they
# part: bash scripts/differential.sh [COUNT] [FIRST-SEED] (2,000 trees from seed 1 by default).
# Prints each difference with its tree shrunk, as a bash script that makes it again, then how
# many trees each writer agreed on; exits 1 when any differed. A writer that does not finish a
# tree within BRIMLINE_WRITER_SECONDS (5 here, 20 in the suite) writes no image.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-2000}
first=${2:-1}
source scripts/packages.sh
install_missing "${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev xorriso genisoimage libisofs-dev
if [ ! -f build/dev/CMakeCache.txt ]; then
    cmake --preset dev -DBRIMLINE_WINDOW=OFF >/dev/null
fi
cmake --build build/dev --target brimline_differential -j2
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export BRIMLINE_WRITER_SECONDS=${BRIMLINE_WRITER_SECONDS:-5}
exec build/dev/tests/brimline_differential "$count" "$first" "${BRIMLINE_SHRUNK_OF_A_KIND:-3}"
