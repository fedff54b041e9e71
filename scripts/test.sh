#!/usr/bin/env bash
# Installs what is missing, builds everything warning-free and runs every test (offscreen, no
# display needed). Built without debug info by default; BUILD_TYPE=Debug for a debuggable build.
#   SANITIZE=1 ./scripts/test.sh   the same suite built with clang, AddressSanitizer and UBSan (in
#                                  build-asan/, which ./scripts/fuzz.sh shares); any sanitizer
#                                  report fails the run. CI runs this.
#   WHOLE=1 ./scripts/test.sh      (or ./scripts/test-whole.sh) runs each test program whole, as
#                                  one process, in its own order and then shuffled, instead of one
#                                  suite a process as ctest does; SEED=N repeats a shuffled order.
set -euo pipefail
cd "$(dirname "$0")/.."
began=$(date +%s)
if [ "${SANITIZE:-0}" != 0 ]; then
    ./scripts/install-deps.sh clang
else
    ./scripts/install-deps.sh
fi
here=$(pwd)
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
if [ "${SANITIZE:-0}" != 0 ]; then
    build=${BUILD_DIR:-build-asan}
    # Leaks in Qt's and the system's own libraries are suppressed by library name in
    # tools/sanitizers/lsan.supp; our code is never suppressed. The stack kept for each
    # allocation comes from the fast, frame-pointer unwinder: its first frames (our code, built
    # with frame pointers, and the library that called malloc, which is what a suppression
    # names) are exact, though a walk through Qt's libraries, built without frame pointers, may
    # end early. The slow unwinder would name every frame but makes each allocation several
    # times dearer, and the whole suite about three times slower. ASAN_OPTIONS set by the caller
    # come last and win: ASAN_OPTIONS=fast_unwind_on_malloc=0 when a leak report needs every frame.
    # intercept_tls_get_addr=0 works around a fault of the sanitizer runtime (GCC 12's, and
    # clang's up to 16): its __tls_get_addr hook takes a dynamic TLS block whose address ends in
    # 0x010 within its page for one carrying glibc 2.19's header, reads a nonsense range from the
    # words before it, and the leak checker then faults scanning that range at exit ("Tracer
    # caught signal 11"). libjpeg, loaded with Qt's JPEG plugin, has such a block, and where it
    # lands depends on the heap: on a fresh machine it did. With the hook off the leak checker
    # still scans every thread's stack, static TLS and the heap; only blocks of dynamic TLS are
    # not taken for roots.
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_odr_violation=0:fast_unwind_on_malloc=1:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$here/tools/sanitizers/ubsan.supp"
    export LSAN_OPTIONS="suppressions=$here/tools/sanitizers/lsan.supp:print_suppressions=0"
    BUILD_DIR=$build ./scripts/configure-sanitized.sh
    timeout=600
else
    build=${BUILD_DIR:-build}
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-None} -DPMQ_WERROR=ON ${CMAKE_EXTRA_ARGS:-}
    timeout=300
fi
configured=$(date +%s)
cmake --build "$build" --parallel "$(nproc)"
built=$(date +%s)
# ctest runs one process a GoogleTest suite (cmake/SuiteTests.cmake), half again as many as there
# are cores: a screen test spends part of its time waiting for an answer or a timer. On two cores
# the sanitized suite took 316 s one test a core, 241 s with three at once and no less with four,
# when ctest still started a process for every test.
parallel=$(( $(nproc) * 3 / 2 ))
if [ "${WHOLE:-0}" = 0 ]; then
    ctest --test-dir "$build" --output-on-failure --parallel "$parallel" --timeout "$timeout"
else
    # ctest runs each suite in a process of its own, so a test that leaves something behind for a
    # test of another suite (a stored value, a signed-in user, a timer's pace) shows only when a
    # program runs whole. The shuffled run finds what depends on the order of the tests.
    seed=${SEED:-$(( RANDOM + 1 ))}
    logs="$build/whole-logs"
    rm -rf "$logs"
    mkdir -p "$logs"
    echo "test: each program whole, in its own order, then shuffled with seed $seed (SEED=$seed repeats it)"
    for program in "$build"/tests/test_*; do
        [ -f "$program" ] && [ -x "$program" ] || continue
        while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
        name=$(basename "$program")
        (
            start=$(date +%s)
            if timeout "$(( timeout * 4 ))" "$program" >"$logs/$name.log" 2>&1 \
                && timeout "$(( timeout * 4 ))" "$program" --gtest_shuffle --gtest_random_seed="$seed" >"$logs/$name-shuffled.log" 2>&1; then
                echo "test: $name passed whole and shuffled in $(( $(date +%s) - start )) s"
            else
                touch "$logs/$name.failed"
                echo "test: $name FAILED run whole (logs: $logs/$name*.log)"
                grep -h '^\[  FAILED  \] [^0-9]' "$logs/$name"*.log | grep -v ' ms)$' | sort -u || true
            fi
        ) &
    done
    wait
    if compgen -G "$logs/*.failed" >/dev/null; then
        exit 1
    fi
fi
echo "test: install and configure $(( configured - began )) s, build $(( built - configured )) s, tests $(( $(date +%s) - built )) s"
