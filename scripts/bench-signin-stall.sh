#!/usr/bin/env bash
# Builds Release in build-release/ and runs the sign-in stall benchmark: the command-line sample
# server at its own password cost (interactive Argon2id) while STREAMS (default 8) streams of wrong
# sign-ins run for DURATION seconds (default 20), each try from another 127.x address; prints a plain
# read's median and worst time (getCategoryList from 127.0.0.1) on the quiet server and under the
# streams, the owner's own sign-in under them, and what the guesses were answered. SERVER=path
# runs another build of the server (an older one, to compare).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target signin_stall_bench
"$build/bench/signin_stall_bench" --streams "${STREAMS:-8}" --seconds "${DURATION:-20}" ${SERVER:+--server "$SERVER"}
