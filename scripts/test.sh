#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (offscreen, no display needed).
# Built without debug info by default to keep CI short; BUILD_TYPE=Debug for a debuggable build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-None} -DPMQ_WERROR=ON ${CMAKE_EXTRA_ARGS:-}
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
