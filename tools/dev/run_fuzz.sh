#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, runs each for a bounded time on its seed
# corpus, and reports each target's inputs per second (libFuzzer's final
# average). Usage: tools/dev/run_fuzz.sh [seconds per target, default 30]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
jobs=${JOBS:-3}
bash tools/dev/deps.sh clang libgtest-dev
# Checks stay on (a Debug build), optimised a little so that a night's run
# reaches tens of millions of inputs.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 \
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
  [fuzz_wav]="tests/fuzz/seeds/wav"
  [fuzz_ini]="tests/fuzz/seeds/ini"
  [fuzz_input_script]="tests/fuzz/seeds/input_script"
  [fuzz_windows_1252]="tests/fuzz/seeds/utf8"
  [fuzz_pack]="tests/fuzz/seeds/pack"
  [fuzz_trophy_reply]="tests/fuzz/seeds/trophy_reply"
  [fuzz_name_answer]="tests/fuzz/seeds/name_answer"
)
# A function of the code each target tests: the target must reach it from
# its seeds, in code built with the fuzzer's instrumentation (code built
# without it gives the fuzzer no coverage to follow).
declare -A reaches=(
  [fuzz_resscript]="ResScriptLexer::NextToken"
  [fuzz_strings]="hgeTextTable::Parse"
  [fuzz_font]="hgeFont::ReadChar"
  [fuzz_particles]="hgeParticleSystem::Tick"
  [fuzz_magic_effects]="ParsePtc"
  [fuzz_effects_ini]="ReadEffectsData"
  [fuzz_ambient_set]="ReadAmbientParams"
  [fuzz_video]="VideoReader::ReadHeaders"
  [fuzz_wav]="engine::OpenWav"
  [fuzz_ini]="engine::IniUpdate"
  [fuzz_input_script]="engine::InputScript::Load"
  [fuzz_windows_1252]="engine::Utf8ToWindows1252"
  [fuzz_pack]="engine::ZipPack::Read"
  [fuzz_trophy_reply]="ReadServerReply"
  [fuzz_name_answer]="ReadAddressAnswer"
)
targets=$(printf '%s\n' "${!seeds[@]}" | sort)
# shellcheck disable=SC2086
cmake --build build-fuzz -j "$jobs" --target $targets

for target in $targets; do
  log="build-fuzz/$target.reach.log"
  # shellcheck disable=SC2086
  "build-fuzz/tests/fuzz/$target" -runs=0 -print_coverage=1 ${seeds[$target]} >"$log" 2>&1 || true
  if ! grep -q "^COVERED_FUNC: .* ${reaches[$target]}(" "$log"; then
    echo "$target does not reach ${reaches[$target]} in instrumented code (see $log)"
    exit 1
  fi
done

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
rates=""
for target in $targets; do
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
  rate=$(awk '/^stat::average_exec_per_sec:/ { print $2 }' "$log")
  runs=$(awk '/^stat::number_of_executed_units:/ { print $2 }' "$log")
  echo "  ${rate:-?} inputs/s, ${runs:-?} inputs"
  rates+=$(printf '%-22s %8s inputs/s\n' "$target" "${rate:-?}")$'\n'
done
echo "Inputs per second:"
printf '%s' "$rates"
