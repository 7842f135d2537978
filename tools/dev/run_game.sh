#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on the sample game.
# With no display, it runs the game for a few seconds on a virtual display and
# leaves a screenshot of what the game showed.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/dev/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARKSPUR_TESTS=OFF
cmake --build build-release -j "$(nproc)"
game=build-release/game/larkspur
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game"
fi
echo "No display: running the game for a few seconds on a virtual display (Xvfb)."
bash tools/dev/deps.sh xvfb xauth libgl1-mesa-dri imagemagick
shot=$PWD/build-release/screenshot.png
rm -f "$shot"
seconds=${LARKSPUR_RUN_SECONDS:-6}
LARKSPUR_QUIT_AFTER=$seconds xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" & pid=$!
  sleep "$2"
  import -window root "$3" || true
  wait $pid' _ "$game" "$((seconds - 2))" "$shot"
if [ -s "$shot" ]; then
  echo "The game ran for $seconds seconds; screenshot: $shot"
else
  echo "The game ran for $seconds seconds; no screenshot could be taken."
fi
