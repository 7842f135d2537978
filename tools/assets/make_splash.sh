#!/usr/bin/env bash
# Makes the pictures of the sample game's splash screen (see make_splash.py)
# from the menus' clip art and fonts. Installs what it needs; the generated
# files are committed.
set -euo pipefail
here=$(dirname "$0")
bash "$here/../dev/deps.sh" openclipart-svg librsvg2-bin python3-pil fonts-dejavu-core
# Debian's Python, which has Pillow.
exec /usr/bin/python3 "$here/make_splash.py" "$@"
