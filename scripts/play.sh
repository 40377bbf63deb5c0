#!/usr/bin/env bash
# Builds the games and starts one: scripts/play.sh [quorvex|zarnet]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-quorvex}
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target "$game"
exec "build/$game/$game"
