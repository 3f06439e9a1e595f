#!/usr/bin/env bash
# Installs what is missing, builds Brimline in release mode and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_missing "${BUILD_PACKAGES[@]}"
cmake --preset release -DBRIMLINE_TESTS=OFF -DBRIMLINE_BENCH=OFF
cmake --build --preset release --target brimline
exec build/release/app/brimline "$@"
