#!/usr/bin/env bash
# Regenerates the sample game's splash video (assets/video/splash.ogv) with
# the generator of tools/assets/make_splash_video.cpp, built in the test build
# folder, from the main menu's valley at dawn (make_menu.sh makes it). The
# generated file is committed.
#   tools/assets/make_video.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-test}
cmake --build "$build" --target make_splash_video
mkdir -p "$root/assets/video"
"$build/tests/make_splash_video" "$root/assets/video/splash.ogv"
ls -l "$root/assets/video/splash.ogv"
