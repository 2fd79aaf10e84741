#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
#   scripts/test.sh              optimised build in build/
#   scripts/test.sh --sanitize   ASan+UBSan build in build-sanitize/
# The shared test corpora must be present (../shared/corpora beside the source
# tree, or the folder named by ONDULIX_CORPORA_DIR); without them it stops.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every option is set here, so a folder configured otherwise before (by hand or
# by another script) still builds and runs the whole suite.
build_dir=build
options=(-DONDULIX_WERROR=ON -DONDULIX_BUILD_TESTS=ON -DONDULIX_REQUIRE_CORPORA=ON -DONDULIX_FUZZ=OFF)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-sanitize
  options+=(-DONDULIX_SANITIZE=ON -DONDULIX_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
else
  options+=(-DONDULIX_SANITIZE=OFF -DONDULIX_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
if [ -n "${ONDULIX_CORPORA_DIR:-}" ]; then
  options+=(-DONDULIX_CORPORA_DIR="$ONDULIX_CORPORA_DIR")
fi

bash scripts/setup.sh
cmake -S . -B "$build_dir" "${options[@]}"
cmake --build "$build_dir" -j"$(nproc)"
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j"$(nproc)"
