#!/usr/bin/env bash
# Regenerates the sample game's splash video (assets/video/splash.ogv) with
# the generator of tools/assets/make_splash_video.cpp, built in the test build
# folder, from the main menu's valley at dawn (make_menu.sh makes it;
# ImageMagick hands it over as a PPM). The generated file is committed.
#   tools/assets/make_video.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-test}
cmake --build "$build" --target make_splash_video
mkdir -p "$root/assets/video"
picture=$(mktemp --suffix=.ppm)
trap 'rm -f "$picture"' EXIT
convert "$root/assets/data/images/menu/back_dawn.png" -alpha off -depth 8 "ppm:$picture"
"$build/tests/make_splash_video" "$root/assets/video/splash.ogv" "$picture"
ls -l "$root/assets/video/splash.ogv"
