#!/usr/bin/env bash
# Builds Ondulix in build-demo/ and runs ondulix-cli on the sample picture,
# writing a few results into out/ that any picture viewer opens.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# Its own folder and explicit options: the test build in build/ stays as it is.
cmake -S . -B build-demo -DONDULIX_BUILD_TESTS=OFF -DONDULIX_BUILD_BENCH=OFF -DONDULIX_FUZZ=OFF \
  -DONDULIX_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-demo -j"$(nproc)" --target ondulix-cli

cli=build-demo/src/cli/ondulix-cli
mkdir -p out
cp samples/hills.bmp out/hills.bmp

"$cli" transform out/hills.bmp
"$cli" apply out/hills.bmp inv-r --param 2 --out out/hills_inv-r.jpg
"$cli" apply out/hills.bmp power --param 0.5 --out out/hills_flatter.jpg
"$cli" apply out/hills.bmp power --param 1.3 --color contrast=120 --out out/hills_sharper.jpg
"$cli" apply out/hills.bmp one-frequency --frequency 3,2 --out out/hills_one-frequency.jpg
"$cli" difference out/hills.bmp constant --out out/hills_difference.bmp
"$cli" queue out/hills.bmp --format jpg _r2=inv-r2:4 _e=exp:20 _k=constant
"$cli" stats out/hills.bmp
"$cli" spectrum out/hills.bmp --out out/hills_spectrum.png
"$cli" radial out/hills.bmp --csv out/hills_radial.csv
echo "Results are in out/."
