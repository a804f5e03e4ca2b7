#!/usr/bin/env bash
# Builds everything and runs every test. Arguments go to ctest (e.g. ./test.sh -L sim -R HaulPendulum).
# RAZEBROOK_PRESET=release|asan picks another build (default: debug).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install_deps.sh
preset="${RAZEBROOK_PRESET:-debug}"
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" "$@"
