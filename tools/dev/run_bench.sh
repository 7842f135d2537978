#!/usr/bin/env bash
# Builds the benchmarks in Release, runs them all and prints one table. The
# drawing benchmark opens a real window, on a virtual display (Xvfb) so that
# the numbers compare from one machine to the next; arguments go to every
# benchmark program (e.g. --benchmark_filter=Sprites). ffmpeg is installed for
# the video benchmark, which compares its decoding with ffmpeg's, and sox for
# the replicgen benchmark, which makes its sounds with sox and compares the
# tool with soxi.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/dev/deps.sh libbenchmark-dev xvfb xauth libgl1-mesa-dri ffmpeg sox libsox-fmt-base
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARKSPUR_TESTS=OFF -DLARKSPUR_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for bench in build-bench/bench/*_bench; do
  name=$(basename "$bench")
  env -u DISPLAY xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" --benchmark_format=json "$@" \
    >"$out/$name.json" 2>"$out/$name.err" || { echo "$name failed:" >&2; cat "$out/$name.err" >&2; }
done
python3 - "$out" <<'PY'
import glob, json, os, sys
rows = []
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    try:
        data = json.load(open(path))
    except ValueError:
        continue
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            rows.append((b["name"], "skipped: " + b.get("error_message", ""), ""))
            continue
        skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
                "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index",
                "aggregate_name", "aggregate_unit"}
        extra = ", ".join(f"{k}={v:g}" if isinstance(v, float) else f"{k}={v}"
                          for k, v in b.items() if k not in skip)
        rows.append((b["name"], f'{b["real_time"]:.3f} {b["time_unit"]}', extra))
width = max(len(r[0]) for r in rows) if rows else 10
print(f'{"benchmark":<{width}}  {"wall time":>14}  counters')
for name, time, extra in rows:
    print(f"{name:<{width}}  {time:>14}  {extra}")
PY
