#!/usr/bin/env bash
# Configures the one instrumented build that SANITIZE=1 ./scripts/test.sh and ./scripts/fuzz.sh
# share (build-asan/ unless BUILD_DIR says otherwise): clang with AddressSanitizer and UBSan,
# warnings as errors, the fuzz targets as libFuzzer binaries. Both configure it with these same
# arguments, so going from one to the other compiles nothing again. clang itself comes from
# ./scripts/install-deps.sh clang.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-asan}
# Full paths: CMake takes a compiler named otherwise for a change and configures from scratch.
cc=$(command -v clang)
cxx=$(command -v clang++)
# A folder configured with another compiler (build-asan/ was GCC's once) is configured afresh:
# CMake will not change the compiler of a configured folder.
fresh=()
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=$cxx\$" "$build/CMakeCache.txt"; then
    echo "configure-sanitized: $build was configured with another compiler, configuring it afresh with clang"
    fresh=(--fresh)
fi
# shellcheck disable=SC2086 # the extra arguments are split as the shell splits them
cmake ${fresh[@]+"${fresh[@]}"} -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DPMQ_WERROR=ON -DPMQ_SANITIZE=ON -DPMQ_FUZZ=ON ${CMAKE_EXTRA_ARGS:-}
