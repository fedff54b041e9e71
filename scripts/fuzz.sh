#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (plus AddressSanitizer and UBSan) and runs them
# from the checked-in seed corpus for a bounded time in all: FUZZ_TOTAL_SECONDS (default 120)
# shared out evenly among the targets run, or FUZZ_SECONDS for each target when that is set.
# A crash fails the run; the crashing input is copied to tests/fuzz/regressions/<target>/,
# where every later test build replays it as a test.
#   ./scripts/fuzz.sh                      every target, 120 s in all
#   FUZZ_SECONDS=60 ./scripts/fuzz.sh values   one target for a minute
# Targets run side by side, one a core (FUZZ_JOBS=1 runs them one after the other).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh clang
# The fuzz targets are built in the sanitized build the tests run in (build-asan/): after
# SANITIZE=1 ./scripts/test.sh there is nothing left to compile.
build=${BUILD_DIR:-build-asan}
BUILD_DIR=$build ./scripts/configure-sanitized.sh >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(sed -n 's/^pmq_fuzz_target(\([a-z_]*\).*/\1/p' tests/fuzz/CMakeLists.txt)
fi
if [ -n "${FUZZ_SECONDS:-}" ]; then
    seconds=$FUZZ_SECONDS
else
    # The total stays the same however many targets there are.
    seconds=$(( ${FUZZ_TOTAL_SECONDS:-120} / ${#targets[@]} ))
    [ "$seconds" -ge 1 ] || seconds=1
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$(pwd)/tools/sanitizers/lsan.supp:print_suppressions=0"
# One target a core at a time (FUZZ_JOBS=N for another number): each still fuzzes for its own
# seconds on a core of its own, so the total is the same and two cores take half as long.
at_once=${FUZZ_JOBS:-$(nproc)}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do wait -n || true; done
    (
        work=$(mktemp -d)
        cp -r "tests/fuzz/corpus/$t/." "$work/"
        mkdir -p "tests/fuzz/regressions/$t"
        if ! "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
                -print_final_stats=1 -artifact_prefix="tests/fuzz/regressions/$t/" "$work" 2> "$work.log"; then
            { echo "fuzz: $t for ${seconds}s"; tail -60 "$work.log"
              echo "fuzz: $t FAILED (input kept under tests/fuzz/regressions/$t/)"; } > "$results/$t"
            touch "$results/$t.failed"
        else
            { echo "fuzz: $t for ${seconds}s"
              grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$work.log" | tail -2 || true; } > "$results/$t"
        fi
        # Printed whole once the target is done, so the lines of targets run at once never mix.
        cat "$results/$t"
        rm -rf "$work" "$work.log"
    ) &
done
wait
if compgen -G "$results/*.failed" >/dev/null; then
    exit 1
fi
