#!/usr/bin/env bash
# Installs what is missing, builds everything warning-free and runs every test (offscreen, no
# display needed). Built without debug info by default; BUILD_TYPE=Debug for a debuggable build.
#   SANITIZE=1 ./scripts/test.sh   the same suite built with AddressSanitizer and UBSan (in
#                                  build-asan/); any sanitizer report fails the run. CI runs this.
set -euo pipefail
cd "$(dirname "$0")/.."
began=$(date +%s)
./scripts/install-deps.sh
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
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DPMQ_WERROR=ON -DPMQ_SANITIZE=ON ${CMAKE_EXTRA_ARGS:-}
    timeout=600
else
    build=${BUILD_DIR:-build}
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-None} -DPMQ_WERROR=ON ${CMAKE_EXTRA_ARGS:-}
    timeout=300
fi
configured=$(date +%s)
cmake --build "$build" --parallel "$(nproc)"
built=$(date +%s)
# Half again as many tests as cores: a screen test spends part of its time waiting for an answer
# or a timer. On two cores the sanitized suite took 316 s one test a core, 241 s with three at once
# and no less with four.
ctest --test-dir "$build" --output-on-failure --parallel "$(( $(nproc) * 3 / 2 ))" --timeout "$timeout"
echo "test: install and configure $(( configured - began )) s, build $(( built - configured )) s, tests $(( $(date +%s) - built )) s"
