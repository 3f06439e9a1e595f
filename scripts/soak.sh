#!/usr/bin/env bash
# Runs the measuring cycle with the real walker CYCLES times (1,000 when not given) on three
# trees that another process keeps changing: bash scripts/soak.sh [CYCLES]. Its last line
# gives the cycles, and how descriptors, threads and memory changed after the tenth cycle.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake --preset dev >/dev/null
cmake --build --preset dev --target brimline-soak >/dev/null
exec build/dev/tests/soak/brimline-soak "${1:-1000}"
