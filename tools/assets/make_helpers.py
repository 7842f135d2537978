#!/usr/bin/env python3
"""Generates the sample game's system font, system cursor, particle sprite
sheet and particle-system file (these need ImageMagick's `convert` and the
DejaVu Sans Mono font), and the named cursors and the particle kit's effect
files with their pictures (written directly). Arguments name the parts to
make (font, cursor, particles, named_cursors, magic); none makes them all. Run from anywhere; writes into the source tree's assets/.
The images are stripped of time stamps, so a run repeats the same files."""

import math
import os
import struct
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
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


def write_png(path, width, height, pixel):
    """An RGBA PNG whose pixel (x, y) is pixel(x, y), a tuple of 4 bytes."""
    import zlib
    rows = b"".join(b"\0" + bytes(v for x in range(width) for v in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def make_named_cursors():
    """A 96 x 64 sheet of two named cursors, 3 frames of 32 x 32 in a row
    each: a hand whose finger taps (row 0) and a looking glass whose lens
    glints (row 1)."""
    def pixel(x, y):
        frame, fx, fy = x // 32, x % 32, y % 32
        if y < 32:
            tip = 2 + 2 * frame
            palm = 8 <= fx <= 26 and 14 <= fy <= 30
            finger = 8 <= fx <= 12 and tip <= fy <= 16
            if palm or finger:
                edge = fx in (8, 26) or fy in (30,) or (finger and (fx in (8, 12) or fy == tip)) or \
                    (palm and fy == 14 and fx > 12)
                return (0, 0, 0, 255) if edge else (240, 208, 160, 255)
            return (0, 0, 0, 0)
        d = math.hypot(fx - 13, fy - 13)
        gx = 8 + 3 * frame
        if math.hypot(fx - gx, fy - 9) < 2:
            return (255, 255, 255, 255)
        if d < 8:
            return (160, 208, 255, 200)
        if d < 10:
            return (0, 0, 0, 255)
        if 19 <= fx <= 29 and abs((fx - 19) - (fy - 19)) <= 1:
            return (60, 40, 20, 255)
        return (0, 0, 0, 0)
    write_png(os.path.join(ASSETS, "system", "cursor", "named_cursors.png"), 96, 64, pixel)


# Effect files of the particle kit (format: src/particles/magic/kit/ptc_format.md).
EFFECTS = {
    "sparks.ptc": """# A burst of sparks that fall and fade.
image spark spark.png

emitter sparks
sprite spark
duration 0.3
rate 240
life 0.6 1.2
speed 80 220
direction 270
spread 140
gravity 0 300
size 14 2
spin -180 180
color FFFFE890 00FF6020
blend add
""",
    "glow_loop.ptc": """# A soft glow that rises for ever from a line, for menus.
image glow glow.png

emitter glow_loop
sprite glow
duration 2
rate 40
life 1.5 2.5
speed 10 40
direction 270
spread 30
area 160 4
size 24 48
color A080C0FF 0040A0FF
blend add
""",
    "stars.ptc": """# Stars that twinkle round a point, and a halo: two emitters in one file.
image star star.png
image glow glow.png

emitter stars
sprite star
duration 1
rate 30
life 0.5 1
speed 5 30
area 48 48
size 4 16
spin -90 90
color FFFFFFFF 00FFFF80

emitter stars_halo
sprite glow
duration 1
rate 10
life 0.8 1
speed 0 0
size 64 8
color 60FFFFC0 00FFFFC0
blend add
""",
}


def make_magic_particles():
    """Three effect files of the particle kit and their 32 x 32 pictures: a
    spark, a soft glow and a four-pointed star, white so that the effects
    tint them."""
    out_dir = os.path.join(ASSETS, "particles", "magic")
    os.makedirs(out_dir, exist_ok=True)

    def soft(peak):
        def pixel(x, y):
            d = min(1.0, math.hypot(x - 15.5, y - 15.5) / 16.0)
            return (255, 255, 255, int(peak * (1.0 - d) ** 2))
        return pixel

    def star(x, y):
        dx, dy = abs(x - 15.5), abs(y - 15.5)
        inside = dx * dy < 12 and dx + dy < 16
        return (255, 255, 255, 255 if inside else 0)

    write_png(os.path.join(out_dir, "spark.png"), 32, 32, soft(255))
    write_png(os.path.join(out_dir, "glow.png"), 32, 32, soft(128))
    write_png(os.path.join(out_dir, "star.png"), 32, 32, star)
    for name, text in EFFECTS.items():
        with open(os.path.join(out_dir, name), "w") as f:
            f.write(text)


def main():
    parts = {"font": make_font, "cursor": make_cursor, "particles": make_particles,
             "named_cursors": make_named_cursors, "magic": make_magic_particles}
    for name in sys.argv[1:] or list(parts):
        parts[name]()
    return 0


if __name__ == "__main__":
    sys.exit(main())
