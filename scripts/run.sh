#!/usr/bin/env bash
# Builds Ondulix and starts the desktop program on the sample picture. Without a
# display it says so and runs the command-line demo (scripts/demo.sh) instead.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set): running the command-line demo instead."
  exec bash scripts/demo.sh
fi

bash scripts/setup.sh
cmake -S . -B build-demo -DONDULIX_BUILD_TESTS=OFF -DONDULIX_BUILD_BENCH=OFF -DONDULIX_FUZZ=OFF \
  -DONDULIX_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-demo -j"$(nproc)" --target ondulix

# A copy, so that the Fourier file the program writes beside the picture stays out of samples/.
mkdir -p out
cp samples/hills.bmp out/hills.bmp
echo "Press Enter on the picture, choose an operation and Okay; Space changes the colours."
exec build-demo/src/ui/ondulix out/hills.bmp
