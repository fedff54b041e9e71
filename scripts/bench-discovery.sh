#!/usr/bin/env bash
# Builds Release in build-release/ and runs the discovery benchmark offscreen (RUNS rounds, default 9):
# per-frame times of 1,000 popular rows and 1,000 nearby rows reloaded and scrolled one screen, and the
# time from a 500-store answer's text (popular, nearby search) to its painted first screen; then the city picker's filter
# and the area page's database query, keystroke by keystroke.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target discovery_bench
QT_QPA_PLATFORM=offscreen "$build/bench/discovery_bench" "${RUNS:-9}"
