#!/usr/bin/env bash
# Avatar benchmark: a square photo crop encoded at quality 0.1, stored in the sample server's
# object storage, kept, read back and kept at 1.0; prints both JPEG sizes and the median time
# from the pick to the kept read-back over RUNS runs (default 9) at SIDE points (default 750).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target avatar_bench
"$build/bench/avatar_bench" "${RUNS:-9}" "${SIDE:-750}"
