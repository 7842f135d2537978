#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing.
# Usage: tools/dev/deps.sh [extra package ...]
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config zip
          libsdl2-dev libgl-dev liblua5.1-0-dev libtheora-dev libogg-dev libvorbis-dev
          libzip-dev zlib1g-dev libxmp-dev libsfml-dev libstb-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
