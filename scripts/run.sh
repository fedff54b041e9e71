#!/usr/bin/env bash
# Installs what is missing, builds the client and starts it in a phone-sized window.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Debug}
cmake --build "$build" --parallel "$(nproc)" --target pmq
exec "$build/src/app/pmq" "$@"
