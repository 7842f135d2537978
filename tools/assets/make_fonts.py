#!/usr/bin/env python3
"""Renders the sample game's bitmap fonts from DejaVu (Debian's
fonts-dejavu-core) into the game's font format: a "[HGEFONT]" text file
whose Char lines cut each glyph of Windows-1252 out of one PNG.

Glyphs are white on transparent, so a font resource's colour tints them;
the logo font carries its own colours (a cream face with a dark rim) and is
drawn untinted. Needs Pillow (python3-pil); make_menu.sh installs it."""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FONTS = os.path.join(ROOT, "assets", "data", "fonts")
DEJAVU = "/usr/share/fonts/truetype/dejavu/"

# name: (TrueType file, pixel size, face colour, rim colour or None, rim
# width, last code); the logo font holds ASCII only.
WHITE = (255, 255, 255, 255)
STYLES = {
    "ui": ("DejaVuSerif.ttf", 18, WHITE, None, 0, 0xFF),
    "heading": ("DejaVuSerif-Bold.ttf", 26, WHITE, None, 0, 0xFF),
    "button": ("DejaVuSerif-Bold.ttf", 22, WHITE, None, 0, 0xFF),
    "logo": ("DejaVuSerif-Bold.ttf", 72, (252, 238, 196, 255), (52, 30, 12, 255), 4, 0x7E),
}


def codes(last):
    """Every byte up to `last` that Windows-1252 gives a printable character."""
    for code in range(0x20, last + 1):
        if code == 0x7F:
            continue
        try:
            char = bytes([code]).decode("cp1252")
        except UnicodeDecodeError:
            continue
        yield code, char


def render(name, ttf, size, face, rim, rim_width, last):
    font = ImageFont.truetype(DEJAVU + ttf, size)
    ascent, descent = font.getmetrics()
    height = ascent + descent + 2 * rim_width
    cells = []
    for code, char in codes(last):
        advance = font.getlength(char)
        left, _, right, _ = font.getbbox(char, anchor="ls", stroke_width=rim_width)
        x0 = min(0, int(left))
        x1 = max(int(round(advance)), int(math.ceil(right)) + 1)
        cells.append((code, char, x0, x1 - x0, int(round(advance))))

    width = 512 if size < 40 else 1024
    x = y = 0
    placed = []
    for code, char, x0, w, advance in cells:
        # Two clear pixels between glyphs, so that filtered drawing never
        # picks up a neighbour's edge.
        if x + w + 2 > width:
            x, y = 0, y + height + 2
        placed.append((code, char, x, y, w, x0, advance))
        x += w + 2
    total = y + height + 2
    sheet = Image.new("RGBA", (width, total), (0, 0, 0, 0))
    draw = ImageDraw.Draw(sheet)
    lines = ["[HGEFONT]", "", "Bitmap=%s.png" % name, ""]
    for code, char, gx, gy, w, x0, advance in placed:
        draw.text((gx - x0, gy + ascent + rim_width), char, font=font, fill=face, anchor="ls",
                  stroke_width=rim_width, stroke_fill=rim)
        # pre moves the pen left by what the glyph draws left of its origin;
        # post brings the advance back to the font's own.
        pre = x0
        post = advance - (w + x0)
        lines.append("Char=%02X,%d,%d,%d,%d,%d,%d" % (code, gx, gy, w, height, pre, post))
    os.makedirs(FONTS, exist_ok=True)
    sheet.save(os.path.join(FONTS, name + ".png"), optimize=True)
    with open(os.path.join(FONTS, name + ".fnt"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    for name, style in STYLES.items():
        render(name, *style)
    return 0


if __name__ == "__main__":
    sys.exit(main())
