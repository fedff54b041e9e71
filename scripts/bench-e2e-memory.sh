#!/usr/bin/env bash
# Peak memory after the end-to-end road: runs the end-to-end test of the main road (the client as
# main starts it, driven through its window against the sample server, offscreen) and the empty
# phone-sized window (quitting at its first frame) under /usr/bin/time, and prints the peak
# resident memory of each and their ratio. Builds Release in build-release/, as bench-startup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target test_e2e bench_floor_window
export QT_QPA_PLATFORM=offscreen
# The test environment's setting, as in test.sh: the web engine's sandbox cannot start as root.
export QTWEBENGINE_DISABLE_SANDBOX=1

# Peak resident memory in MiB of the command given, from /usr/bin/time's report.
peak() {
    local report
    report=$(mktemp)
    if ! /usr/bin/time -v -o "$report" "$@" >/dev/null 2>&1; then
        echo "failed: $*" >&2
        rm -f "$report"
        return 1
    fi
    awk -F: '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$report"
    rm -f "$report"
}

floor=$(PMQ_EXIT_AFTER_FIRST_FRAME=1 peak "$build/bench/bench_floor_window")
road=$(peak "$build/tests/test_e2e" --gtest_filter='MainRoadTest.*')
printf 'floor (empty window)  %6.1f MiB peak\n' "$floor"
printf 'end-to-end road       %6.1f MiB peak\n' "$road"
awk -v r="$road" -v f="$floor" 'BEGIN { printf "ratio road/floor: memory %.2fx\n", r / f }'
