#!/usr/bin/env bash
# Regenerates the pictures and the hover sound of the sample game's menu
# screens (see make_menu.py). The generated files are committed.
set -euo pipefail
exec python3 "$(dirname "$0")/make_menu.py" "$@"
