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
if ! ctest --preset "$preset" -j "$jobs" "$@"; then
  # A leak check that crashed in the sanitizer's own tracer checked nothing; run those tests once more.
  [ "$preset" = asan ] && bash scripts/only_tracer_crashes.sh "build/$preset" || exit 8
  echo "Running again the tests whose leak check crashed"
  ctest --preset "$preset" --rerun-failed -j "$jobs"
fi
