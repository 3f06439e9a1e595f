#!/usr/bin/env bash
# Installs what is missing, builds Brimline with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, the window-free
# tests (core, walker, soak) under ThreadSanitizer, each fuzz target for a bounded number of
# inputs, and the window-free part built for Windows with its tests under Wine (after dev, whose
# folder-size it compares folder-size.exe with). A sanitizer's report fails its test, and so the
# run.
for preset in asan tsan fuzz windows; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    if [ "$preset" = windows ]; then
        scripts/wine-run.sh build/windows/wine-prefix # Wine makes its prefix once, before the tests
    fi
    ctest --preset "$preset"
done
