#!/usr/bin/env bash
# Regenerates the sample game's system font, system cursor and particle
# assets (see make_helpers.py). The generated files are committed.
set -euo pipefail
exec python3 "$(dirname "$0")/make_helpers.py" "$@"
