#!/usr/bin/env python3
"""Generates the sample game's system font, system cursor, particle sprite
sheet and particle-system file. Needs ImageMagick's `convert` and the DejaVu
Sans Mono font. Run from anywhere; writes into the source tree's assets/.
The images are stripped of time stamps, so a run repeats the same files."""

import os
import struct
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

# System font: a monospaced grid of 16 columns of 16 x 18 cells, one glyph per
# Windows-1252 byte that has a character.
CELL_W, CELL_H, ADVANCE, POINTS = 16, 18, 9, 14
FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"


def font_codes():
    codes = []
    for code in range(0x20, 0x100):
        if code == 0x7F:
            continue
        try:
            bytes([code]).decode("cp1252")
        except UnicodeDecodeError:
            continue
        codes.append(code)
    return codes


def annotate_text(ch):
    # ImageMagick reads % as a format escape, a leading @ as a file name and
    # \ as an escape.
    return {"%": "%%", "\\": "\\\\", "@": "\\@"}.get(ch, ch)


def make_font():
    out_dir = os.path.join(ASSETS, "system", "font")
    os.makedirs(out_dir, exist_ok=True)
    codes = font_codes()
    args = ["convert", "-size", "256x256", "xc:none", "-font", FONT_FILE, "-pointsize", str(POINTS),
            "-fill", "white", "-gravity", "NorthWest"]
    lines = ["[HGEFONT]", "", "Bitmap=font.png", ""]
    for i, code in enumerate(codes):
        x, y = (i % 16) * CELL_W, (i // 16) * CELL_H
        ch = bytes([code]).decode("cp1252")
        if code != 0x20:
            args += ["-annotate", "+%d+%d" % (x, y), annotate_text(ch)]
        lines.append("Char=%02X,%d,%d,%d,%d,0,0" % (code, x, y, ADVANCE, CELL_H))
    args += ["-strip", "PNG32:" + os.path.join(out_dir, "font.png")]
    subprocess.run(args, check=True)
    with open(os.path.join(out_dir, "font.fnt"), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def make_cursor():
    """A 128 x 96 sheet of 4 x 3 frames of 32 x 32: an arrow whose tip is at
    (3, 3) of each frame, with a light that runs round its edge."""
    out_dir = os.path.join(ASSETS, "system", "cursor")
    os.makedirs(out_dir, exist_ok=True)
    args = ["convert", "-size", "128x96", "xc:none", "-strokewidth", "1"]
    arrow = [(3, 3), (3, 20), (7, 16), (10, 23), (13, 22), (10, 15), (16, 15)]
    for frame in range(12):
        ox, oy = (frame % 4) * 32, (frame // 4) * 32
        points = " ".join("%d,%d" % (ox + x, oy + y) for x, y in arrow)
        lx, ly = arrow[frame % len(arrow)]
        args += ["-fill", "white", "-stroke", "black", "-draw", "polygon " + points,
                 "-fill", "#ffb020", "-stroke", "none",
                 "-draw", "circle %d,%d %d,%d" % (ox + lx, oy + ly, ox + lx + 1, oy + ly)]
    args += ["-strip", "PNG32:" + os.path.join(out_dir, "system_cursor.png")]
    subprocess.run(args, check=True)


def make_particles():
    """A 64 x 32 sheet of two 32 x 32 particle sprites (a soft dot and a
    star), and a sparkle particle system drawn with them."""
    out_dir = os.path.join(ASSETS, "particles")
    os.makedirs(out_dir, exist_ok=True)
    subprocess.run(["convert", "-size", "32x32", "radial-gradient:white-none", "(", "-size", "32x32",
                    "xc:none", "-fill", "white", "-draw",
                    "polygon 16,1 19,13 31,16 19,19 16,31 13,19 1,16 13,13", ")",
                    "+append", "-strip", "PNG32:" + os.path.join(out_dir, "particles.png")], check=True)

    # The 128-byte little-endian record: a pointer-sized sprite slot (zero
    # here), then the emitter's settings.
    record = struct.pack(
        "<Ii5f?3x24f",
        0,              # sprite slot
        120,            # particles per second
        -1.0,           # system lifetime: endless
        0.6, 1.4,       # particle life
        0.0, 1.2,       # direction (up) and spread
        False,          # relative to the emitter's movement
        40.0, 110.0,    # speed
        60.0, 120.0,    # gravity
        -20.0, 10.0,    # radial acceleration
        -30.0, 30.0,    # tangential acceleration
        0.6, 0.1, 0.3,  # size at birth, at death, variation
        0.0, 6.0, 0.5,  # spin at birth, at death, variation
        1.0, 0.9, 0.5, 1.0,  # colour at birth
        1.0, 0.3, 0.1, 0.0,  # colour at death
        0.4, 0.2)       # colour and alpha variation
    assert len(record) == 128
    with open(os.path.join(out_dir, "sparkle.psi"), "wb") as f:
        f.write(record)


def main():
    make_font()
    make_cursor()
    make_particles()
    return 0


if __name__ == "__main__":
    sys.exit(main())
