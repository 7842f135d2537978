#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and warnings as errors, runs each fuzz target for a short while
# (FUZZ_SECONDS, default 30; 0 skips them), then runs every test (the OpenGL
# ones on a virtual display), and the game's tests once more in one process.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/dev/deps.sh libgtest-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri clang xclip
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLARKSPUR_SANITIZE=ON -DLARKSPUR_BENCH=ON -DLARKSPUR_WERROR=ON
cmake --build build-test -j "$jobs"
fuzz_seconds=${FUZZ_SECONDS:-30}
if [ "$fuzz_seconds" != 0 ]; then
  JOBS=$jobs bash tools/dev/run_fuzz.sh "$fuzz_seconds"
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-test
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" --timeout 600
# The game's tests once more as one process: no test may lean on another's
# leftovers (ctest runs each in a process of its own). Leaks were checked per
# test above; in one process the OpenGL driver's unloaded modules leave
# allocations that LeakSanitizer cannot name.
(cd tests && ASAN_OPTIONS=detect_leaks=0 LARKSPUR_HEADLESS=1 xvfb-run -a -s "-screen 0 1280x1024x24" ./game_tests)
