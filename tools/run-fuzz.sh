#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build-fuzz/ and runs each one found for
# N seconds (default 20), starting from its seeds in helpers/fuzz/corpus/.
# Usage: tools/run-fuzz.sh [seconds] [target-name-filter]
set -euo pipefail
seconds=${1:-20}
filter=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DLARKSPUR_FUZZ=ON -DLARKSPUR_SANITIZE=ON -DLARKSPUR_TESTS=OFF >/dev/null
cmake --build "$build" --target larkspur_fuzz -j3

status=0
found=0
for target in "$build"/helpers/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  [[ -z "$filter" || "$name" == *"$filter"* ]] || continue
  found=1
  corpus="$build/corpus/$name"
  seeds="$root/helpers/fuzz/corpus/$name"
  mkdir -p "$corpus"
  [ -d "$seeds" ] || seeds=""
  echo "== $name: ${seconds}s"
  if ! (cd "$build" && "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$corpus" $seeds 2>&1 | tail -n 25); then
    status=1
  fi
done
if [ "$found" = 0 ]; then
  echo "no fuzz targets found" >&2
  exit 1
fi
exit $status
