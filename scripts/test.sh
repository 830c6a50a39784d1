#!/usr/bin/env bash
# Everything CI runs: installs what is missing, builds everything (the benchmarks too, without running them) and
# runs every test; builds the suite again with AddressSanitizer and UndefinedBehaviorSanitizer in its own folder
# and runs it, failing on any finding; then runs each fuzz target for ZV_FUZZ_SECONDS (default 45; 0 skips
# fuzzing). Headless: GL tests use SDL's offscreen driver, the real-window tests run inside a virtual X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZV_BUILD_DIR:-$root/build}
export SDL_AUDIODRIVER=dummy

run_suite() {
    xvfb-run -a -s "-screen 0 1280x720x24" \
        ctest --test-dir "$1" --output-on-failure -j "$(nproc)" --timeout 900
}

# Runs a step of the run and prints how long it took.
step() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    echo "CI step: $name: $((SECONDS - start)) s"
}

# Line tables are all the debug information a failing test's backtrace and the sanitizers' reports need. The
# build compiles the benchmarks too, none of which runs here, so that one that stops compiling is seen; the
# option is given, not left to the cache, which a build folder set up without them would keep.
ZV_CMAKE_ARGS="-DZV_BENCHMARKS=ON -DZV_LINE_TABLES_ONLY=ON" step "build" "$root/scripts/setup.sh" "$build"
step "suite" run_suite "$build"

sanitized=${ZV_SANITIZE_BUILD_DIR:-$build-sanitize}
# A sanitized process costs about a second to start and end (the GL driver, the shadow memory, the leak check at
# exit), more than most tests take: each test executable's tests share one process there, the longest each alone.
# It makes only what its suite runs: no benchmarks.
ZV_CMAKE_ARGS="-DZV_SANITIZE=ON -DZV_TESTS_SHARE_PROCESS=ON -DZV_BENCHMARKS=OFF -DZV_LINE_TABLES_ONLY=ON" \
    step "sanitized build" "$root/scripts/setup.sh" "$sanitized"
# Mesa's own leaks are suppressed by name (scripts/lsan.supp); any other finding fails its test. Mesa unloads
# its driver at exit, before the leak check, which could then not name the driver's frames: preloading the
# driver keeps it mapped.
dri=$(ls /usr/lib/*/dri/swrast_dri.so | head -n 1)
LD_PRELOAD="$dri" ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:verify_asan_link_order=0" \
    LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" step "sanitized suite" run_suite "$sanitized"

fuzz_seconds=${ZV_FUZZ_SECONDS:-45}
if [ "$fuzz_seconds" -gt 0 ]; then
    ZV_BUILD_DIR="$build" step "fuzzing" "$root/scripts/fuzz.sh" "$fuzz_seconds"
fi
