#!/usr/bin/env bash
# Builds Release in build-release/ and runs the orders benchmark offscreen (RUNS rounds, default 5):
# 500 orders loaded in 50 pages through the order list against a local server, the time to append
# a page and to scroll through them all, and the row widgets alive against the rows in view.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target orders_bench
QT_QPA_PLATFORM=offscreen "$build/bench/orders_bench" "${RUNS:-5}"
