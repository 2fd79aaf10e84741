#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, ASan and UBSan in build-fuzz/
# and runs each for a bounded time; fails on the first crash, sanitizer report,
# failed check or input slower than the timeout.
#   scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build_dir=build-fuzz
targets=(bmp_reader jpeg_reader)

bash scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DONDULIX_FUZZ=ON -DONDULIX_WERROR=ON \
  -DONDULIX_BUILD_TESTS=OFF -DONDULIX_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]/%/_fuzzer}"

shared_seeds="$(cmake -L -N "$build_dir" | sed -n 's/^ONDULIX_CORPORA_DIR:PATH=//p')/fuzz-seeds"
for target in "${targets[@]}"; do
  work="$build_dir/fuzz-work/$target"   # new inputs go here, not into the repository
  mkdir -p "$work/corpus" "$work/artifacts"
  seeds=(fuzz/corpus/"$target")
  if [ "$target" = bmp_reader ] && [ -d "$shared_seeds/bmp" ]; then
    seeds+=("$shared_seeds/bmp")
  fi
  echo "fuzz: $target for ${seconds}s"
  if ! "$build_dir/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
      "$work/corpus" "${seeds[@]}" >"$work/log.txt" 2>&1; then
    tail -n 60 "$work/log.txt"
    echo "fuzz: $target failed; the input is in $work/artifacts/ (add it to fuzz/crashers/$target/ once fixed)"
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$work/log.txt" || true
done
