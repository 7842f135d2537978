#!/usr/bin/env bash
# Builds the benchmarks in Release and prints one table of our figures beside
# LÖVE 11.4's (Debian package `love`, scenes in ../shared/peers or
# $LARKSPUR_PEERS): sprites drawn, start to the first frame and peak memory,
# each over alternated pairs (ours, then the peer) pinned to the same cores,
# with the median, the ratio ours/LÖVE and the spread of the pairs' ratios;
# then the video benchmark against ffmpeg, replicgen against soxi (sox is
# installed for it) and the other benchmarks once each.
# Everything runs on one virtual display (Xvfb), so drawing and start-up
# compare from one machine to the next. Options: PAIRS (5), BENCH_CPUS
# (the cores to pin to, default the last four); arguments go to the other
# benchmark programs (e.g. --benchmark_filter=Mix).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/dev/deps.sh libbenchmark-dev xvfb xauth libgl1-mesa-dri ffmpeg love time sox libsox-fmt-base
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARKSPUR_TESTS=OFF -DLARKSPUR_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" >/dev/null
peers=${LARKSPUR_PEERS:-$(pwd)/../shared/peers}
cpus=${BENCH_CPUS:-}
if [ -z "$cpus" ]; then
  n=$(nproc)
  if [ "$n" -ge 8 ]; then cpus="$((n - 4))-$((n - 1))"; fi
fi
env -u DISPLAY xvfb-run -a -s "-screen 0 1280x1024x24" \
  python3 tools/dev/bench_pairs.py build-bench "$peers" --pairs "${PAIRS:-5}" --cpus "$cpus" -- "$@"
