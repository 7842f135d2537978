#!/usr/bin/env bash
# Makes the pictures, the fonts and the hover sound of the sample game's
# menu screens (see make_menu.py and make_fonts.py) from Debian's
# public-domain clip art (openclipart-svg) and DejaVu fonts. Installs what
# it needs; the generated files are committed, so the game's build and its
# tests need none of these packages.
set -euo pipefail
here=$(dirname "$0")
bash "$here/../dev/deps.sh" openclipart-svg librsvg2-bin python3-pil fonts-dejavu-core
# Debian's Python, which has Pillow.
/usr/bin/python3 "$here/make_menu.py" "$@"
/usr/bin/python3 "$here/make_fonts.py"
