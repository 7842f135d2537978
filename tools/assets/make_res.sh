#!/usr/bin/env bash
# Generates the small media files that the sample resource scripts
# (assets/data/res/static.res and dynamic.res) name: pictures, sounds and a
# tracker module. The scripts also use the system font and cursor and the
# particle files that tools/assets/make_helpers.sh makes. The outputs are
# committed; run this again only to change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
img="$root/assets/data/images/res"
snd="$root/assets/data/sounds/res"
mus="$root/assets/data/music/res"
mkdir -p "$img" "$snd" "$mus"

# PNGs without time stamps, so that a second run gives the same bytes.
png() { convert "${@:1:$#-1}" -strip -define png:exclude-chunks=date,time "${@: -1}"; }

# Four 32 x 32 tiles side by side, and a second row of 16 x 16 buttons.
png -size 128x64 xc:none \
    -fill '#c84830' -draw 'rectangle 0,0 31,31' \
    -fill '#40a050' -draw 'rectangle 32,0 63,31' \
    -fill '#3068c0' -draw 'rectangle 64,0 95,31' \
    -fill '#e0c040' -draw 'rectangle 96,0 127,31' \
    -fill '#ffffff' -draw 'circle 8,40 8,34' -fill '#a0a0a0' -draw 'circle 24,40 24,34' \
    "$img/tiles.png"

# A walk cycle: four 32 x 32 frames of a ball bouncing.
png -size 128x32 xc:none -fill '#f08020' \
    -draw 'circle 16,24 16,18' -draw 'circle 48,14 48,8' -draw 'circle 80,8 80,2' -draw 'circle 112,14 112,8' \
    "$img/hero_walk.png"

# Water for the distortion grid.
png -size 64x64 gradient:'#2060c0-#90e0ff' "$img/water.png"

# A click, and an ambient loop for streaming.
sox -D -q -n -r 22050 -c 1 -b 16 "$snd/click.wav" synth 0.08 sine 1200 fade 0 0.08 0.05
ffmpeg -v error -y -f lavfi -i 'sine=frequency=220:duration=1.5:sample_rate=22050' \
       -af 'volume=0.3,afade=t=in:d=0.2,afade=t=out:st=1.2:d=0.3' -c:a libvorbis -q:a 2 -map_metadata -1 \
       -fflags +bitexact "$snd/ambience.ogg"

python3 - "$mus/theme.mod" <<'PY'
import struct, sys

def module(path):
    # A 4-channel ProTracker module: one square-wave sample, one pattern
    # playing a short arpeggio on channel 1.
    sample = bytes((40 if (i // 16) % 2 else 216) for i in range(64))  # signed 8-bit, two periods
    out = bytearray(b"larkspur theme".ljust(20, b"\0"))
    header = b"square".ljust(22, b"\0") + struct.pack(">HBBHH", len(sample) // 2, 0, 48, 0, len(sample) // 2)
    out += header
    for _ in range(30):
        out += b"\0" * 22 + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    out += bytes([1, 127]) + bytes(128) + b"M.K."
    periods = [428, 339, 285, 214]  # C-2, E-2, G-2, C-3
    rows = bytearray()
    for row in range(64):
        for channel in range(4):
            if channel == 0 and row % 4 == 0:
                p = periods[(row // 4) % 4]
                rows += bytes([(p >> 8) & 0x0F, p & 0xFF, 0x10, 0x00])  # sample 1
            else:
                rows += bytes(4)
    out += rows + sample
    open(path, "wb").write(out)

module(sys.argv[1])
PY
echo "Generated the sample resource media under assets/data."
