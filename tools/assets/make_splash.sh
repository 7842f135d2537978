#!/usr/bin/env bash
# Regenerates the pictures of the sample game's splash screen (see
# make_splash.py). The generated files are committed.
set -euo pipefail
exec python3 "$(dirname "$0")/make_splash.py" "$@"
