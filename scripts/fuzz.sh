#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) in their own build folder and runs each for the given
# number of seconds (default 60), or the named ones only: scripts/fuzz.sh 3600 fuzz_swf fuzz_wav
# As many targets run at once as the machine has cores, each on one.
# Seeds come from the shared SWF samples, the generated assets in <build>/game (build it first) and the
# hostile movies of <build>/benchmarks/swf/bench_swf_hostile, which is built here if it is missing;
# each target's corpus grows in <fuzz build>/corpus/<target>, crashing inputs land in <fuzz build>/findings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZV_BUILD_DIR:-$root/build}
fuzzbuild=${ZV_FUZZ_BUILD_DIR:-$root/build-fuzz}
samples=${ZV_SWF_SAMPLES:-$root/../shared/swf-samples}
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_swf fuzz_kfile fuzz_wav fuzz_font)

cmake -S "$root" -B "$fuzzbuild" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DZV_SANITIZE=ON -DZV_FUZZ=ON -DZV_LINE_TABLES_ONLY=ON >/dev/null
start=$SECONDS
cmake --build "$fuzzbuild" -j "$(nproc)" --target "${targets[@]}"
echo "fuzz targets built in $((SECONDS - start)) s"

# Seeds: whole movies, the hostile ones of the import benchmark (many placements over many frames, the longest
# curves, zigzag arcs, crossing edges, runs of a fill to join, meanders, grids of crossing lines, long walks with
# no fill; records, styles, labels and names that unpack into much memory, modifies at empty depths, huge
# buttons, bakes of many instances and of many empty pieces, style groups after one of many styles, clips that
# contain themselves, long chains of clips, clips that double at each level and a main timeline that holds a
# thousand clips), and every single-tag sample wrapped into a one-frame movie of its version.
seed_swf() {
    find "$samples/movies" -name '*.swf' -exec cp {} "$1" \; 2>/dev/null || true
    cp "$build"/game/*.swf "$1" 2>/dev/null || true
    "$build/benchmarks/swf/bench_swf_hostile" --write "$1" >/dev/null 2>&1 || true
    python3 - "$samples/tags" "$1" <<'PY'
import os, re, struct, sys
tags, out = sys.argv[1], sys.argv[2]
for folder, _, files in os.walk(tags):
    if 'input.bytes' not in files:
        continue
    # As the samples' test reads them: "# SWF version: 0x24" in the notes, or a folder named "...-swf5".
    version = 5 if folder.endswith('-swf5') else 10
    note = os.path.join(folder, 'src', 'input.txt')
    if version == 10 and os.path.exists(note):
        found = re.search(r'# SWF version: 0x([0-9a-fA-F]+)', open(note, errors='replace').read())
        version = int(found.group(1), 16) if found else version
    body = open(os.path.join(folder, 'input.bytes'), 'rb').read() + b'\0\0'
    rest = b'\0' + struct.pack('<HH', 24 << 8, 1) + body
    movie = b'FWS' + bytes([version]) + struct.pack('<I', 8 + len(rest)) + rest
    name = os.path.relpath(folder, tags).replace(os.sep, '_') + '.swf'
    open(os.path.join(out, name), 'wb').write(movie)
PY
}
seed() {
    local target=$1 dir=$2
    rm -rf "$dir" && mkdir -p "$dir"
    case $target in
        fuzz_swf) seed_swf "$dir" ;;
        fuzz_kfile) cp "$build"/game/*.k "$dir" 2>/dev/null || true ;;
        fuzz_wav) cp "$build"/game/*.wav "$dir" 2>/dev/null || true ;;
        fuzz_font) cp "$build"/game/*.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$dir" 2>/dev/null || true ;;
    esac
}
# Per input: at most 512 MiB (the readers bound what a file may cost by its size) and 20 s of real time, a net
# for a hang only: the fuzzing build runs the import about six times slower than the normal build, on a machine
# that may be busy, and what an input may cost in time is measured by bench_swf_hostile. Inputs up to the size
# of the larger seeds.
max_len() {
    case $1 in
        fuzz_swf) echo 65536 ;;
        fuzz_kfile) echo 262144 ;;
        fuzz_wav) echo 393216 ;;
        fuzz_font) echo 1048576 ;;
    esac
}

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
# The font target draws with Mesa: its driver stays mapped so that its leaks at exit are named (lsan.supp).
export LD_PRELOAD=$(ls /usr/lib/*/dri/swrast_dri.so | head -n 1)
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# ASan keeps freed memory in a quarantine of 256 MiB by default, which would count against the 512 MiB an input
# may take.
export ASAN_OPTIONS="quarantine_size_mb=16"
# Runs one target; what it prints goes to <fuzz build>/<target>.out, its outcome to <target>.status.
fuzz_target() {
    local target=$1 seeds="$fuzzbuild/seeds/$1" corpus="$fuzzbuild/corpus/$1" status=0
    rm -f "$fuzzbuild/$target.status"
    seed "$target" "$seeds"
    mkdir -p "$corpus"
    {
        echo "== $target: ${seconds} s"
        if ! "$fuzzbuild/fuzzers/$target" "$corpus" "$seeds" -max_total_time="$seconds" -rss_limit_mb=512 \
            -malloc_limit_mb=512 -timeout=20 -max_len="$(max_len "$target")" -print_final_stats=1 \
            -artifact_prefix="$fuzzbuild/findings/$target-" 2>"$fuzzbuild/$target.log"; then
            status=1
            tail -n 60 "$fuzzbuild/$target.log"
        fi
        grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^Done ' "$fuzzbuild/$target.log" || true
    } >"$fuzzbuild/$target.out"
    echo "$status" >"$fuzzbuild/$target.status"
}

mkdir -p "$fuzzbuild/findings"
[ ! -f "$build/CMakeCache.txt" ] || cmake --build "$build" --target bench_swf_hostile >/dev/null
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true
    done
    fuzz_target "$target" &
done
wait
status=0
for target in "${targets[@]}"; do
    cat "$fuzzbuild/$target.out"
    [ "$(cat "$fuzzbuild/$target.status")" -eq 0 ] || status=1
done
exit $status
