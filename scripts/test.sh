#!/usr/bin/env bash
# Installs what is missing, builds Brimline with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
