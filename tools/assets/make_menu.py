#!/usr/bin/env python3
"""Generates the pictures and the hover sound of the sample game's menu
screens (assets/data/res/static_menu.res names them). Plain Python: the
pictures are drawn into palettes and written as indexed PNGs, so they stay
small and a run repeats the same bytes."""

import math
import os
import struct
import sys
import wave
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
IMAGES = os.path.join(ROOT, "assets", "data", "images", "menu")
SOUNDS = os.path.join(ROOT, "assets", "data", "sounds", "menu")


class Picture:
    """A picture of palette indices; index 0 is fully transparent."""

    def __init__(self, width, height, fill=None):
        self.width, self.height = width, height
        self.palette = [(0, 0, 0, 0)]
        self.rows = [bytearray(width) for _ in range(height)]
        if fill is not None:
            self.rect(0, 0, width, height, fill)

    def colour(self, rgba):
        if len(rgba) == 3:
            rgba = rgba + (255,)
        if rgba not in self.palette:
            assert len(self.palette) < 256
            self.palette.append(rgba)
        return self.palette.index(rgba)

    def plot_span(self, y, x0, x1, index):
        if 0 <= y < self.height:
            x0, x1 = max(0, x0), min(self.width, x1)
            if x0 < x1:
                self.rows[y][x0:x1] = bytes([index]) * (x1 - x0)

    def rect(self, x, y, w, h, rgba):
        index = self.colour(rgba)
        for row in range(y, y + h):
            self.plot_span(row, x, x + w, index)

    def ellipse(self, cx, cy, rx, ry, rgba):
        index = self.colour(rgba)
        for row in range(int(cy - ry), int(cy + ry) + 1):
            d = 1.0 - ((row + 0.5 - cy) / ry) ** 2
            if d > 0:
                half = rx * math.sqrt(d)
                self.plot_span(row, int(round(cx - half)), int(round(cx + half)), index)

    def rounded_rect(self, x, y, w, h, r, rgba):
        index = self.colour(rgba)
        for row in range(y, y + h):
            dy = max(y + r - row - 0.5, row + 0.5 - (y + h - r), 0)
            inset = r - math.sqrt(max(r * r - dy * dy, 0)) if dy else 0
            self.plot_span(row, x + int(round(inset)), x + w - int(round(inset)), index)

    def polygon(self, points, rgba):
        index = self.colour(rgba)
        top = int(min(p[1] for p in points))
        bottom = int(math.ceil(max(p[1] for p in points)))
        for row in range(top, bottom + 1):
            yc = row + 0.5
            xs = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                self.plot_span(row, int(round(a)), int(round(b)), index)

    def save(self, name):
        os.makedirs(IMAGES, exist_ok=True)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        raw = b"".join(b"\0" + bytes(row) for row in self.rows)
        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 3, 0, 0, 0))
        png += chunk(b"PLTE", b"".join(bytes(c[:3]) for c in self.palette))
        png += chunk(b"tRNS", bytes(c[3] for c in self.palette))
        png += chunk(b"IDAT", zlib.compress(raw, 9))
        png += chunk(b"IEND", b"")
        with open(os.path.join(IMAGES, name), "wb") as f:
            f.write(png)


def star_points(cx, cy, outer, inner, tips=5):
    points = []
    for i in range(tips * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / tips
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def make_backgrounds():
    """Three 1024 x 768 landscapes the main menu cross-fades between (dawn,
    day, night), and one each for the profile and market screens."""
    looks = {
        "back_dawn.png": ((232, 150, 140), (250, 210, 120), (90, 110, 70), (60, 80, 50)),
        "back_day.png": ((110, 180, 240), (255, 240, 150), (80, 150, 70), (50, 110, 50)),
        "back_night.png": ((24, 30, 70), (230, 230, 210), (30, 50, 40), (20, 35, 30)),
    }
    for name, (sky, light, hills, ground) in looks.items():
        p = Picture(1024, 768, sky)
        p.ellipse(820, 130, 60, 60, light)
        p.ellipse(250, 620, 420, 200, hills)
        p.ellipse(800, 660, 480, 190, hills)
        p.rect(0, 640, 1024, 128, ground)
        p.save(name)

    user = Picture(1024, 768, (70, 50, 100))
    for x in range(0, 1024, 128):
        user.rect(x, 0, 64, 768, (80, 60, 115))
    user.rounded_rect(312, 120, 400, 360, 24, (230, 220, 240))
    user.ellipse(512, 250, 70, 70, (120, 90, 160))
    user.ellipse(512, 430, 130, 90, (120, 90, 160))
    user.rect(312, 440, 400, 40, (230, 220, 240))
    user.save("back_user.png")

    market = Picture(1024, 768, (60, 100, 60))
    for i, colour in enumerate([(200, 60, 50), (240, 200, 60), (200, 60, 50), (240, 200, 60)]):
        market.rect(212 + i * 150, 100, 150, 90, colour)
    market.rect(212, 190, 600, 300, (140, 100, 60))
    for i in range(3):
        market.ellipse(312 + i * 200, 300, 50, 50, [(230, 80, 60), (250, 180, 40), (120, 200, 80)][i])
    market.save("back_market.png")


def make_buttons():
    """The menu button's four state pictures (up, over, down, disabled),
    240 x 56 each, one above the other in a 256 x 256 picture; and a round
    button's three states, 96 x 96 side by side, whose transparent corners
    are its hit mask."""
    p = Picture(256, 256)
    states = [((40, 70, 140), (90, 130, 210)), ((70, 120, 220), (160, 200, 255)),
              ((20, 35, 80), (50, 80, 150)), ((110, 110, 110), (150, 150, 150))]
    for row, (face, rim) in enumerate(states):
        y = row * 64
        p.rounded_rect(0, y, 240, 56, 16, rim)
        p.rounded_rect(4, y + 4, 232, 48, 12, face)
    p.save("buttons.png")

    round_ = Picture(288, 96)
    for i, (face, rim) in enumerate([((170, 60, 40), (240, 150, 80)), ((220, 90, 50), (255, 210, 120)),
                                     ((110, 35, 25), (180, 90, 50))]):
        round_.ellipse(i * 96 + 48, 48, 48, 48, rim)
        round_.ellipse(i * 96 + 48, 48, 40, 40, face)
        round_.polygon(star_points(i * 96 + 48, 48, 26, 11), (255, 240, 200))
    round_.save("round_button.png")


def make_decorations():
    """The blinking star (64 x 64), the scrolling water (128 x 32), the sun
    (96 x 96), a bird's four wing frames (48 x 32 each) and a lantern's two
    sequences of four frames (32 x 48 each, one row per sequence)."""
    star = Picture(64, 64)
    star.polygon(star_points(32, 33, 31, 13), (250, 220, 80))
    star.polygon(star_points(32, 33, 20, 8), (255, 250, 200))
    star.save("star.png")

    water = Picture(128, 32, (40, 90, 170))
    for x in range(128):
        y = int(round(16 + 6 * math.sin(x * 2 * math.pi / 64)))
        water.rect(x, y, 1, 4, (120, 180, 240))
        water.rect(x, (y + 14) % 32, 1, 2, (70, 130, 210))
    water.save("water_strip.png")

    sun = Picture(96, 96)
    for i in range(12):
        a = i * math.pi / 6
        sun.polygon([(48 + 46 * math.cos(a), 48 + 46 * math.sin(a)),
                     (48 + 30 * math.cos(a + 0.2), 48 + 30 * math.sin(a + 0.2)),
                     (48 + 30 * math.cos(a - 0.2), 48 + 30 * math.sin(a - 0.2))], (255, 200, 60))
    sun.ellipse(48, 48, 30, 30, (255, 230, 110))
    sun.save("sun.png")

    bird = Picture(192, 32)
    for frame, lift in enumerate([-10, -3, 6, -3]):
        ox = frame * 48
        bird.ellipse(ox + 24, 18, 9, 5, (40, 40, 50))
        bird.polygon([(ox + 22, 16), (ox + 4, 16 + lift), (ox + 14, 19)], (40, 40, 50))
        bird.polygon([(ox + 26, 16), (ox + 44, 16 + lift), (ox + 34, 19)], (40, 40, 50))
    bird.save("bird.png")

    lantern = Picture(128, 96)
    for sequence in range(2):
        for frame in range(4):
            ox, oy = frame * 32, sequence * 48
            glow = [(255, 220, 120), (255, 200, 90), (255, 180, 70), (255, 200, 90)][frame]
            if sequence == 1:
                glow = [(255, 240, 180), (200, 120, 40), (255, 250, 220), (150, 90, 30)][frame]
            lantern.rect(ox + 14, oy, 4, 8, (60, 50, 40))
            lantern.rounded_rect(ox + 6, oy + 8, 20, 32, 6, (70, 60, 50))
            lantern.rounded_rect(ox + 9, oy + 12, 14, 24, 4, glow)
            lantern.rect(ox + 8, oy + 40, 16, 4, (70, 60, 50))
    lantern.save("lantern.png")


def make_controls():
    """The user and market screens' controls in one 512 x 512 picture: the
    name field (plain and focused), the slider's track and knob, the check
    box and its tick, the progress bar's track and fill, the dialog's panel
    and the hint's panel."""
    p = Picture(512, 512)
    p.rect(0, 0, 300, 36, (60, 60, 80))
    p.rect(2, 2, 296, 32, (250, 250, 240))
    p.rect(0, 40, 300, 36, (200, 150, 40))
    p.rect(2, 42, 296, 32, (255, 255, 210))
    p.rect(0, 80, 256, 16, (90, 90, 110))
    p.rect(260, 76, 16, 24, (240, 200, 60))
    p.rect(0, 104, 28, 28, (60, 60, 80))
    p.rect(2, 106, 24, 24, (240, 240, 240))
    p.polygon([(36, 118), (42, 112), (46, 120), (56, 106), (58, 112), (46, 128)], (40, 160, 60))
    p.rect(0, 136, 256, 20, (50, 40, 60))
    p.rect(0, 160, 256, 20, (80, 200, 90))
    p.rect(0, 184, 320, 200, (120, 80, 40))
    p.rect(6, 190, 308, 188, (240, 230, 200))
    p.rect(0, 390, 200, 40, (90, 90, 90))
    p.rect(2, 392, 196, 36, (255, 250, 200))
    p.save("controls.png")


def make_hover_sound():
    """A short rising blip, 16-bit mono PCM at 22050 Hz."""
    os.makedirs(SOUNDS, exist_ok=True)
    rate, seconds = 22050, 0.06
    count = int(rate * seconds)
    frames = bytearray()
    for i in range(count):
        t = i / rate
        envelope = min(1.0, i / 80) * (1.0 - i / count)
        value = int(9000 * envelope * math.sin(2 * math.pi * (700 + 3000 * t) * t))
        frames += struct.pack("<h", value)
    with wave.open(os.path.join(SOUNDS, "hover.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def main():
    make_backgrounds()
    make_buttons()
    make_decorations()
    make_controls()
    make_hover_sound()
    return 0


if __name__ == "__main__":
    sys.exit(main())
