#!/usr/bin/env bash
# Writes the list of the hge functions into docs/scripting.md again, from the
# game's table and docs/hge_functions.txt (the test build's guide test does
# it). Run it after adding or changing a function of the table.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build-test}
if [ ! -d "$build" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLARKSPUR_SANITIZE=ON
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target game_tests
LARKSPUR_UPDATE_DOCS=1 LARKSPUR_HEADLESS=1 "$build/tests/game_tests" --gtest_filter='ScriptingGuide.*'
git --no-pager diff --stat -- docs/scripting.md || true
