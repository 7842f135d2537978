#!/usr/bin/env python3
"""Makes the pictures and the hover sound of the sample game's menu screens
(assets/data/res/static_menu.res names them).

The drawings come from Debian's openclipart-svg, public-domain clip art
(see /usr/share/doc/openclipart-svg/copyright), picked by path and
rasterised with rsvg-convert; Pillow composes them with painted skies,
hills, wood and parchment. make_menu.sh installs what this needs. The
outputs are committed, so the game's build needs none of it."""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

from PIL import Image, ImageChops, ImageDraw, ImageEnhance, ImageFilter

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
IMAGES = os.path.join(ROOT, "assets", "data", "images", "menu")
SOUNDS = os.path.join(ROOT, "assets", "data", "sounds", "menu")
CLIPART = "/usr/share/openclipart/svg/"

# The drawings, by their path in openclipart-svg.
ART = {
    "tree_pine": "plants/trees/evergreen/plain_tree_01.svg",
    "tree_tall": "plants/trees/evergreen/tree_02.svg",
    "tree_fruit": "plants/trees/tree_whit_fruits_01.svg",
    "tree_autumn": "plants/trees/fall_coloured_tree_geral_01.svg",
    "house": "buildings/homes/house_christoph_brill_01.svg",
    "sun": "signs_and_symbols/weather/sun01.svg",
    "moon": "science/astronomy/full_moon_dan_gerhards_01.svg",
    "star": "shapes/star_double_tom_webb_.svg",
    "lantern": "tools/hurricane_lamp_ganson.svg",
    "coins": "signs_and_symbols/money/gold_coins_in_a_stack_jo_01.svg",
    "apple": "food/fruit/apple.svg",
    "pear": "food/fruit/green_pear_01.svg",
    "lemon": "food/fruit/lemon.svg",
    "bananas": "food/fruit/bananas_nicu_buculei_01.svg",
    "grapes": "food/fruit/grapes_01.svg",
    "cherries": "food/fruit/cherries.svg",
}

# The interface's colours: dark ink on parchment, cream on wood.
INK = (43, 29, 14)
PARCHMENT = (246, 236, 206)
CREAM = (252, 246, 230)
WOOD = (92, 58, 30)
WOOD_DARK = (58, 35, 16)
GOLD = (222, 176, 74)


def clip(name, width, height):
    """A drawing rasterised to fit width x height, keeping its shape."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "clip.png")
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "--keep-aspect-ratio",
                        "-o", out, CLIPART + ART[name]], check=True)
        return Image.open(out).convert("RGBA")


def save(picture, name):
    os.makedirs(IMAGES, exist_ok=True)
    picture.save(os.path.join(IMAGES, name), optimize=True)


def gradient(width, height, top, bottom):
    picture = Image.new("RGBA", (width, height))
    draw = ImageDraw.Draw(picture)
    for y in range(height):
        t = y / max(1, height - 1)
        draw.line([(0, y), (width, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    return picture


def tinted(picture, factors):
    """Each channel times its factor; alpha kept."""
    r, g, b, a = picture.split()
    r, g, b = (channel.point(lambda v, f=f: min(255, int(v * f))) for channel, f in zip((r, g, b), factors))
    return Image.merge("RGBA", (r, g, b, a))


def ridge(width, base, waves, seed):
    """A hill line: the heights of a few summed waves along the width."""
    rnd = random.Random(seed)
    phases = [(rnd.uniform(0, 6.28), amplitude, length) for amplitude, length in waves]
    return [base - sum(a * math.sin(x * 2 * math.pi / l + p) for p, a, l in phases) for x in range(width + 1)]


def fill_below(draw, line, height, colour):
    points = [(x, y) for x, y in enumerate(line)] + [(len(line) - 1, height), (0, height)]
    draw.polygon(points, fill=colour)


def landscape(time_of_day):
    """The main menu's valley at dawn, by day or at night: sky, hills, trees
    and a house, and the bank of the river that flows along the bottom."""
    skies = {
        "dawn": ((120, 110, 170), (250, 180, 130)),
        "day": ((70, 140, 220), (190, 225, 250)),
        "night": ((8, 12, 40), (40, 50, 100)),
    }
    land_tint = {"dawn": (0.95, 0.8, 0.75), "day": (1.0, 1.0, 1.0), "night": (0.3, 0.35, 0.55)}[time_of_day]
    picture = gradient(1024, 768, *skies[time_of_day])
    draw = ImageDraw.Draw(picture)
    if time_of_day == "night":
        rnd = random.Random(7)
        for _ in range(140):
            x, y = rnd.randrange(1024), rnd.randrange(430)
            v = rnd.randrange(150, 255)
            draw.point((x, y), fill=(v, v, v, 255))
        moon = clip("moon", 110, 110)
        picture.alpha_composite(moon, (130, 70))

    land = Image.new("RGBA", (1024, 768), (0, 0, 0, 0))
    ld = ImageDraw.Draw(land)
    fill_below(ld, ridge(1024, 470, [(30, 700), (14, 260)], 1), 768, (96, 140, 120))   # far hills
    fill_below(ld, ridge(1024, 560, [(34, 900), (10, 300)], 2), 768, (84, 150, 70))    # near hills
    fill_below(ld, ridge(1024, 650, [(8, 500), (4, 170)], 3), 768, (64, 122, 52))      # the bank
    for name, size, x, y in [("tree_pine", (70, 140), 60, 400), ("tree_tall", (60, 130), 150, 430),
                             ("tree_autumn", (120, 150), 840, 420), ("tree_pine", (60, 120), 930, 440),
                             ("tree_fruit", (110, 120), 260, 520)]:
        tree = clip(name, *size)
        land.alpha_composite(tree, (x, y))
    house = clip("house", 170, 150)
    land.alpha_composite(house, (660, 470))
    picture.alpha_composite(tinted(land, land_tint))
    return picture


def make_backgrounds():
    for time_of_day in ("dawn", "day", "night"):
        save(landscape(time_of_day).convert("RGB"), "back_%s.png" % time_of_day)

    # The profile: the valley behind a parchment board that holds every
    # control of the screen.
    user = landscape("day").filter(ImageFilter.GaussianBlur(6))
    user = ImageEnhance.Brightness(user).enhance(0.7)
    board(user, (212, 40, 600, 640))
    save(user.convert("RGB"), "back_user.png")

    # The market: a stall under a striped awning, with fruit, a barrel and
    # coins; the lantern for sale is a button of its own.
    market = landscape("day").filter(ImageFilter.GaussianBlur(3))
    draw = ImageDraw.Draw(market)
    draw.rectangle([150, 130, 874, 150], fill=WOOD_DARK)
    for i in range(8):
        colour = (200, 60, 50) if i % 2 == 0 else (246, 236, 206)
        draw.polygon([(150 + i * 90.5, 150), (240.5 + i * 90.5, 150), (240.5 + i * 90.5, 230),
                      (195 + i * 90.5, 250), (150 + i * 90.5, 230)], fill=colour)
    draw.rectangle([170, 250, 190, 520], fill=WOOD_DARK)
    draw.rectangle([834, 250, 854, 520], fill=WOOD_DARK)
    counter = gradient(760, 150, (130, 86, 44), (82, 52, 26))
    market.alpha_composite(counter, (132, 470))
    draw.rectangle([132, 466, 892, 476], fill=(150, 100, 52))
    for name, size, x, y in [("apple", 70, 250, 400), ("pear", 60, 320, 410), ("lemon", 70, 380, 420),
                             ("bananas", 110, 600, 380), ("grapes", 90, 720, 380), ("cherries", 70, 800, 400)]:
        market.alpha_composite(clip(name, size, size), (x, y))
    market.alpha_composite(clip("coins", 90, 90), (900, 620))
    save(market.convert("RGB"), "back_market.png")


def board(picture, box):
    """A parchment board with a wooden frame, drawn into the picture."""
    x, y, w, h = box
    shadow = Image.new("RGBA", picture.size, (0, 0, 0, 0))
    ImageDraw.Draw(shadow).rounded_rectangle([x + 8, y + 10, x + w + 8, y + h + 10], 22, fill=(0, 0, 0, 120))
    picture.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(8)))
    draw = ImageDraw.Draw(picture)
    draw.rounded_rectangle([x, y, x + w, y + h], 22, fill=WOOD)
    draw.rounded_rectangle([x + 4, y + 4, x + w - 4, y + h - 4], 19, outline=GOLD, width=2)
    draw.rounded_rectangle([x + 12, y + 12, x + w - 12, y + h - 12], 14, fill=PARCHMENT)


def wood_button(size, face_top, face_bottom, rim):
    w, h = size
    picture = Image.new("RGBA", size, (0, 0, 0, 0))
    face = gradient(w - 6, h - 6, face_top, face_bottom)
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], 14, fill=255)
    inner = Image.new("L", size, 0)
    ImageDraw.Draw(inner).rounded_rectangle([3, 3, w - 4, h - 4], 11, fill=255)
    rim_layer = Image.new("RGBA", size, rim + (255,))
    picture.paste(rim_layer, (0, 0), mask)
    face_layer = Image.new("RGBA", size, (0, 0, 0, 0))
    face_layer.paste(face, (3, 3))
    picture.paste(face_layer, (0, 0), inner)
    return picture


# The face colours of a button's states: up, over, down, disabled. The
# caption is cream (252, 246, 230): at least 5:1 against every face.
BUTTON_STATES = [((110, 70, 36), (74, 45, 22), GOLD), ((128, 84, 42), (96, 60, 30), (250, 214, 120)),
                 ((60, 36, 18), (44, 26, 12), (170, 130, 60)), ((96, 96, 96), (70, 70, 70), (140, 140, 140))]


def make_buttons():
    """The menu button's four states (240 x 56, one above the other in a
    256 x 256 picture), the dialogs' small button's (150 x 48, in 160 x
    208), and the round star button's three (96 x 96 side by side), whose
    transparent corners are its hit mask."""
    big = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    small = Image.new("RGBA", (160, 208), (0, 0, 0, 0))
    for row, (top, bottom, rim) in enumerate(BUTTON_STATES):
        big.alpha_composite(wood_button((240, 56), top, bottom, rim), (0, row * 64))
        small.alpha_composite(wood_button((150, 48), top, bottom, rim), (0, row * 52))
    save(big, "buttons.png")
    save(small, "small_buttons.png")

    star = clip("star", 60, 60)
    round_ = Image.new("RGBA", (288, 96), (0, 0, 0, 0))
    draw = ImageDraw.Draw(round_)
    for i, (face, rim) in enumerate([((60, 70, 140), GOLD), ((80, 96, 180), (250, 214, 120)),
                                     ((36, 42, 90), (170, 130, 60))]):
        cx = i * 96 + 48
        draw.ellipse([cx - 47, 1, cx + 47, 95], fill=rim)
        draw.ellipse([cx - 41, 7, cx + 41, 89], fill=face)
        round_.alpha_composite(star, (cx - 30, 17 + (2 if i == 2 else 0)))
    save(round_, "round_button.png")


def make_decorations():
    """The wishing star (64 x 64), the sun (96 x 96), the flowing water (128
    x 32), a bird's four wing frames (48 x 32 each) and the lantern's two
    sequences of four frames (64 x 96 each, one row per sequence)."""
    save(clip("star", 64, 64), "star.png")
    sun = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    sun.alpha_composite(clip("sun", 96, 96))
    save(sun, "sun.png")

    water = gradient(128, 32, (40, 96, 170), (24, 64, 130))
    draw = ImageDraw.Draw(water)
    for x in range(128):
        y = 10 + 5 * math.sin(x * 2 * math.pi / 64)
        draw.line([(x, y), (x, y + 2)], fill=(150, 200, 245, 255))
        y2 = (y + 14) % 32
        draw.line([(x, y2), (x, y2 + 1)], fill=(90, 150, 220, 255))
    save(water, "water_strip.png")

    bird = Image.new("RGBA", (192, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(bird)
    for frame, lift in enumerate([-10, -3, 6, -3]):
        ox = frame * 48
        draw.ellipse([ox + 15, 13, ox + 33, 23], fill=(40, 36, 44))
        draw.polygon([(ox + 22, 16), (ox + 4, 16 + lift), (ox + 14, 19)], fill=(40, 36, 44))
        draw.polygon([(ox + 26, 16), (ox + 44, 16 + lift), (ox + 34, 19)], fill=(40, 36, 44))
    save(bird, "bird.png")

    lamp = clip("lantern", 64, 96)
    sheet = Image.new("RGBA", (256, 192), (0, 0, 0, 0))
    glows = [[1.0, 1.08, 1.16, 1.08], [1.25, 0.8, 1.3, 0.7]]
    for sequence, levels in enumerate(glows):
        for frame, level in enumerate(levels):
            sheet.alpha_composite(tinted(lamp, (level, level, level * 0.9)), (frame * 64, sequence * 96))
    save(sheet, "lantern.png")


def half_panel(size, fill, rim, radius, rim_width):
    """The left half of a symmetric panel: the game draws it and its mirror
    image side by side, so the right edge is where the halves meet."""
    w, h = size
    whole = Image.new("RGBA", (w * 2, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(whole)
    draw.rounded_rectangle([0, 0, w * 2 - 1, h - 1], radius, fill=rim)
    draw.rounded_rectangle([rim_width, rim_width, w * 2 - 1 - rim_width, h - 1 - rim_width], radius - rim_width,
                           fill=fill)
    return whole.crop((0, 0, w, h))


def make_controls():
    """The profile and market controls in one 512 x 512 picture: the name
    field (plain and focused, 320 x 44), the sliders' track (256 x 16) and
    knob (20 x 28), the check box (28 x 28) and its tick, the progress bar's
    track and fill (256 x 20), and the left halves of the dialog's panel
    (200 x 220) and of the hint's (120 x 44)."""
    p = Image.new("RGBA", (512, 512), (0, 0, 0, 0))
    draw = ImageDraw.Draw(p)
    draw.rounded_rectangle([0, 0, 319, 43], 8, fill=WOOD)
    draw.rounded_rectangle([3, 3, 316, 40], 6, fill=CREAM)
    draw.rounded_rectangle([0, 48, 319, 91], 8, fill=GOLD)
    draw.rounded_rectangle([3, 51, 316, 88], 6, fill=(255, 252, 240))
    draw.rounded_rectangle([0, 96, 255, 111], 7, fill=WOOD_DARK)
    draw.rounded_rectangle([4, 102, 251, 105], 2, fill=(150, 110, 70))
    draw.rounded_rectangle([260, 92, 279, 119], 6, fill=(120, 76, 36))
    draw.rounded_rectangle([262, 94, 277, 117], 5, fill=GOLD)
    draw.rounded_rectangle([0, 124, 27, 151], 5, fill=WOOD)
    draw.rounded_rectangle([3, 127, 24, 148], 3, fill=CREAM)
    draw.line([(36, 138), (42, 145), (53, 129)], fill=(40, 110, 40, 255), width=4)
    draw.rounded_rectangle([0, 160, 255, 179], 9, fill=WOOD_DARK)
    draw.rounded_rectangle([0, 184, 255, 203], 9, fill=(214, 170, 60))
    draw.rounded_rectangle([0, 184, 255, 191], 4, fill=(240, 206, 110))
    p.alpha_composite(half_panel((200, 220), PARCHMENT + (255,), WOOD + (255,), 18, 6), (0, 212))
    p.alpha_composite(half_panel((120, 44), (40, 28, 16, 240), GOLD + (255,), 10, 2), (256, 212))
    save(p, "controls.png")


def make_market_goods():
    """The lantern on the market's stall, as a button: for sale, lit under
    the mouse, pressed, and sold (faded); 100 x 150 each, side by side."""
    lamp = clip("lantern", 100, 150)
    sheet = Image.new("RGBA", (400, 150), (0, 0, 0, 0))
    glow = Image.new("RGBA", (100, 150), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse([10, 40, 90, 130], fill=(255, 230, 140, 150))
    glow = glow.filter(ImageFilter.GaussianBlur(12))
    lit = glow.copy()
    lit.alpha_composite(tinted(lamp, (1.15, 1.1, 1.0)))
    faded = lamp.copy()
    faded.putalpha(ImageChops.multiply(faded.getchannel("A"), Image.new("L", faded.size, 90)))
    for i, picture in enumerate([lamp, lit, tinted(lamp, (0.8, 0.8, 0.8)), faded]):
        sheet.alpha_composite(picture, (i * 100, 0))
    save(sheet, "market_lantern.png")
    # A single coin for the counters: gold with a rim and a stamped star.
    coin = Image.new("RGBA", (160, 160), (0, 0, 0, 0))
    draw = ImageDraw.Draw(coin)
    draw.ellipse([4, 4, 156, 156], fill=(150, 104, 24))
    draw.ellipse([14, 14, 146, 146], fill=(240, 196, 64))
    draw.ellipse([30, 30, 130, 130], outline=(196, 146, 36), width=6)
    star = [(80 + (34 if i % 2 == 0 else 14) * math.cos(-math.pi / 2 + i * math.pi / 5),
             80 + (34 if i % 2 == 0 else 14) * math.sin(-math.pi / 2 + i * math.pi / 5)) for i in range(10)]
    draw.polygon(star, fill=(196, 146, 36))
    save(coin.resize((40, 40), Image.LANCZOS), "coin.png")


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
    make_market_goods()
    make_hover_sound()
    return 0


if __name__ == "__main__":
    sys.exit(main())
