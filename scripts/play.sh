#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from the folder that holds it and its assets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
"$root/scripts/setup.sh" "$build"
cd "$build/game"
exec ./zorvelantis
