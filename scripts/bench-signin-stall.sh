#!/usr/bin/env bash
# Builds Release in build-release/ (BUILD_DIR= another folder) and runs the sign-in stall benchmark:
# the command-line sample server at its own password cost (interactive Argon2id) while STREAMS
# (default 8) streams of wrong sign-ins run for DURATION seconds (default 20), each try from another
# 127.x address. It prints a plain read's median and worst time (getCategoryList from 127.0.0.1) on
# the quiet server and under the streams; how many sign-ups, recoveries, password changes and owner's
# sign-ins got through under them, of how many were tried; the owner's sign-ins while RIVALS (default
# 6) loops of another user's right sign-ins run from that user's own addresses, with the streams and
# without; the server's memory before and after FLOOD (default 6000) sign-ins of unknown 7 KB names,
# each from another address; and how many SMS codes one phone gets when ASKERS (default 1174)
# addresses ask. SERVER=path runs another build of the server (an older one, to compare); CORES=4-7
# runs the benchmark and the server on those cores only (taskset).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target signin_stall_bench
${CORES:+taskset -c "$CORES"} "$build/bench/signin_stall_bench" --data tools/sample-server/data --streams "${STREAMS:-8}" \
    --seconds "${DURATION:-20}" --rivals "${RIVALS:-6}" --flood "${FLOOD:-6000}" --askers "${ASKERS:-1174}" \
    ${SERVER:+--server "$SERVER"}
