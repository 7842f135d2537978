#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on the sample game.
# With no display, it runs the game on a virtual display (Xvfb), takes a
# screenshot once the main menu has come in (it watches the game's log),
# closes the game as the window's close button would, and says where the
# screenshot, the player folder and the log are.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/dev/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARKSPUR_TESTS=OFF
cmake --build build-release -j "${JOBS:-$(nproc)}"
game=$PWD/build-release/game/larkspur

# The player folder: the title of the installation's settings under
# $XDG_DATA_HOME/Tarsel/ (characters that cannot stand in a folder name
# become "_" in the game; the sample's title has none).
title=$(sed -n 's/^title=//p' assets/system/all_user_initial_data/config.ini | head -n 1 | tr -d '\r')
player="${XDG_DATA_HOME:-$HOME/.local/share}/Tarsel/${title}/"
log="${player}game.log"

report() {
  echo "Player folder: $player"
  echo "Log:           $log"
  echo "Exit code:     $1"
  echo "To start the built game again without building: $game"
}

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  set +e
  "$game"
  code=$?
  set -e
  report "$code"
  exit "$code"
fi

echo "No display: running the game on a virtual display (Xvfb) until the main menu is up."
bash tools/dev/deps.sh xvfb xauth libgl1-mesa-dri imagemagick
shot=$PWD/build-release/screenshot.png
rm -f "$shot"
# Waits for the main menu in the log (lines older than this run do not
# count), lets its buttons slide in, takes the screenshot and asks the game
# to close with SIGTERM; gives the game's exit code.
run_on_virtual_display() {
  local game=$1 log=$2 shot=$3 marker
  marker=$(mktemp)
  # At most a minute of running time, whatever happens.
  LARKSPUR_QUIT_AFTER=60 "$game" &
  local pid=$! entered=0
  for _ in $(seq 1 600); do
    if [ "$log" -nt "$marker" ] && grep -q "^menu screen g_main_screen entered" "$log" 2>/dev/null; then
      entered=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$marker"
  if [ "$entered" = 1 ]; then
    # The fade-in and the buttons' slide take under half a second; a busy
    # machine draws fewer frames, so give them time.
    sleep 2
    import -window root "$shot" || true
  else
    echo "The main menu did not come in; see the log." >&2
  fi
  kill -TERM "$pid" 2>/dev/null || true
  local code=0
  wait "$pid" || code=$?
  return "$code"
}
set +e
xvfb-run -a -s "-screen 0 1024x768x24" \
  bash -c "$(declare -f run_on_virtual_display)"'; run_on_virtual_display "$@"' _ "$game" "$log" "$shot"
code=$?
set -e
if [ -s "$shot" ]; then
  echo "Screenshot of the main menu: $shot"
else
  echo "No screenshot could be taken."
fi
report "$code"
exit "$code"
