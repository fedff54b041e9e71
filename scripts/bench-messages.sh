#!/usr/bin/env bash
# Builds Release in build-release/ and runs the messages benchmark offscreen (RUNS rounds, default 5):
# 1,000 messages loaded in 100 pages against a local server, the time to append a page and to
# scroll through them all, and the row widgets alive against the rows in view.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target messages_bench
QT_QPA_PLATFORM=offscreen "$build/bench/messages_bench" "${RUNS:-5}"
