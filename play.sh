#!/usr/bin/env bash
# Builds the game and starts it. Arguments after the command go to the game (e.g. ./play.sh policy=operator).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install_deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ ! -x build/release/razebrook ]; then
  echo "Everything built, but the game cannot start yet: its main scene does not exist in this version."
  exit 0
fi
exec build/release/razebrook "$@"
