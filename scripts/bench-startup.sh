#!/usr/bin/env bash
# Start-up benchmark: time to the first painted frame and peak memory of the client, against an
# empty phone-sized Qt window built in the same tree, run by turns; medians and quartiles over RUNS
# runs of each (default 9). JOBS limits the build's parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target pmq bench_floor_window startup_bench
export QT_QPA_PLATFORM=offscreen
"$build/bench/startup_bench" --runs "${RUNS:-9}" "$build/src/app/pmq" "$build/bench/bench_floor_window"
