#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# each for RAZEBROOK_FUZZ_SECONDS (default 60), letting inputs grow to RAZEBROOK_FUZZ_MAX_LEN bytes (default
# 256 KiB) from the first run on. A crash or sanitizer report fails the run and leaves the input in
# build/fuzz/artifacts/; finding no target fails it too, so fuzzing is never skipped without a word.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${RAZEBROOK_FUZZ_SECONDS:-60}"
max_len="${RAZEBROOK_FUZZ_MAX_LEN:-262144}"
build=build/fuzz
if ! command -v clang++ >/dev/null 2>&1; then
  echo "error: clang++ is missing; run scripts/install_deps.sh (it installs clang and libclang-rt-14-dev)." >&2
  exit 1
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -D_GLIBCXX_ASSERTIONS" \
  -DRAZEBROOK_FUZZ=ON -DRAZEBROOK_SANITIZE=ON -DRAZEBROOK_TESTS=OFF -DRAZEBROOK_BENCH=OFF >/dev/null
mapfile -t targets < <(find fuzz -maxdepth 1 -name '*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "error: no fuzz targets found in fuzz/*.cpp; restore them (the save loader and JSON text targets)." >&2
  exit 1
fi
cmake --build "$build" -j "${RAZEBROOK_FUZZ_JOBS:-8}" --target "${targets[@]/#/fuzz_}"
mkdir -p "$build/artifacts"
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds+=("fuzz/corpus/$t")
  dict=()
  [ -f "fuzz/$t.dict" ] && dict+=("-dict=fuzz/$t.dict")
  echo "fuzz: $t for ${seconds} s"
  # Without -len_control=0 libFuzzer holds lengths near the largest seed for the whole run.
  "$build/fuzz/$t" "${dict[@]}" -max_total_time="$seconds" -max_len="$max_len" -len_control=0 \
    -print_final_stats=1 -print_funcs=0 \
    -artifact_prefix="$build/artifacts/$t-" "$corpus" "${seeds[@]}"
done
echo "fuzz: ${#targets[@]} target(s) ran ${seconds} s each with no crash"
