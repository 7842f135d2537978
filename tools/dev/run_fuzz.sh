#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time on its seed
# corpus. Usage: tools/dev/run_fuzz.sh [seconds per target, default 30]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
jobs=${JOBS:-3}
bash tools/dev/deps.sh clang libgtest-dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DLARKSPUR_SANITIZE=ON -DLARKSPUR_FUZZ=ON -DLARKSPUR_TESTS=OFF >/dev/null

# Target and its seed folders.
declare -A seeds=(
  [fuzz_resscript]="assets/data/res tests/fuzz/seeds/resscript"
  [fuzz_strings]="assets/data/res"
  [fuzz_font]="tests/fuzz/seeds/font assets/system/font"
  [fuzz_particles]="tests/fuzz/seeds/particles"
  [fuzz_magic_effects]="assets/particles/magic"
  [fuzz_effects_ini]="assets/audio/sound tests/fuzz/seeds/effects_ini"
  [fuzz_ambient_set]="assets/audio/environmental tests/fuzz/seeds/ambient_set"
  [fuzz_video]="tests/fuzz/seeds/video"
  [fuzz_trophy_reply]="tests/fuzz/seeds/trophy_reply"
)
cmake --build build-fuzz -j "$jobs" --target "${!seeds[@]}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${!seeds[@]}"; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "Fuzzing $target for ${seconds}s"
  log="build-fuzz/$target.log"
  # shellcheck disable=SC2086
  if ! "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix=build-fuzz/ -print_final_stats=1 "$corpus" ${seeds[$target]} >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "$target failed; the failing input was saved in build-fuzz/"
    exit 1
  fi
  tail -n 4 "$log"
done
