#!/usr/bin/env bash
# Builds the game and starts it. Arguments after the command go to the game (e.g. ./play.sh policy=operator).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install_deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/razebrook "$@"
