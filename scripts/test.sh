#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Headless: GL tests use SDL's offscreen driver,
# the real-window tests run inside a virtual X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZV_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh" "$build"
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x720x24" \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 900
