#!/usr/bin/env bash
# Builds the engine benchmarks in Release and runs them; the OpenGL one runs on a
# virtual display (Xvfb) when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh libbenchmark-dev xvfb xauth libgl1-mesa-dri
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARKSPUR_TESTS=OFF -DLARKSPUR_BENCH=ON
cmake --build build-bench -j "$(nproc)" --target engine_bench
bench=build-bench/bench/engine_bench
if [ -n "${DISPLAY:-}" ]; then
  exec "$bench" "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" "$@"
