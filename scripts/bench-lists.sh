#!/usr/bin/env bash
# List benchmark: a 1,000-row table against a QListView with a painted delegate, a 300-item
# grid and a 10-page pager, offscreen, in a Release build of its own (build-release-lists/).
# PMQ_LIST_BENCH_MEMORY=1 also prints where the picture runs' memory stands as they go.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD_DIR:-build-release-lists}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target list_bench bench_floor_window
export QT_QPA_PLATFORM=offscreen
"$build/bench/list_bench" "$build/bench/bench_floor_window"
