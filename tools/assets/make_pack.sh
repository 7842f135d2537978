#!/usr/bin/env bash
# Packs the sample game's data folder into a zip pack, encrypted with the
# pass phrase that the installation's settings name (game/pack_password).
set -euo pipefail
root=$1
out=$2
ini="$root/assets/system/all_user_initial_data/config.ini"
password=$(awk -F= '
  /^[ \t]*\[/ { section = tolower($0); gsub(/[][ \t\r]/, "", section); next }
  section == "game" { key = tolower($1); gsub(/[ \t\r]/, "", key)
                      if (key == "pack_password") { v = $2; gsub(/^[ \t]+|[ \t\r]+$/, "", v); print v; exit } }' "$ini")
rm -f "$out"
cd "$root"
if [ -n "$password" ]; then
  zip -q -r -X -P "$password" "$out" assets/data
else
  zip -q -r -X "$out" assets/data
fi
