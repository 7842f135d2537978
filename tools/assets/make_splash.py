#!/usr/bin/env python3
"""Makes the pictures of the sample game's splash screen
(assets/data/scripts/splash_screens.lua names them): the logo picture, the
loading screen's backdrop and its progress bar, from the menus' valley, the
same public-domain clip art and the DejaVu logo lettering (see
make_menu.py). make_splash.sh installs what this needs."""

import os
import sys

from PIL import Image, ImageDraw, ImageEnhance, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_menu as menu  # noqa: E402

menu.IMAGES = os.path.join(menu.ROOT, "assets", "data", "images", "splash")
SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def lettering(draw, centre, text, size, fill, rim, rim_width):
    font = ImageFont.truetype(SERIF_BOLD if rim else SANS, size)
    draw.text(centre, text, font=font, fill=fill, anchor="mm", stroke_width=rim_width, stroke_fill=rim)


def make_logo():
    """Shown stretched over the screen: the lantern glowing in a night-blue
    field, the game's name under it."""
    logo = menu.gradient(1024, 768, (20, 40, 90), (10, 25, 60))
    glow = Image.new("RGBA", (1024, 768), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse([362, 110, 662, 410], fill=(255, 200, 90, 90))
    logo.alpha_composite(glow.filter(ImageFilter.GaussianBlur(40)))
    logo.alpha_composite(menu.clip("lantern", 180, 270), (422, 120))
    draw = ImageDraw.Draw(logo)
    lettering(draw, (512, 510), "Larkspur", 120, (252, 238, 196), (52, 30, 12), 6)
    lettering(draw, (512, 600), "a hidden-object adventure", 30, (226, 214, 190), None, 0)
    menu.save(logo.convert("RGB"), "logo.png")


def make_loading():
    """The valley at dusk above a dark band that holds the loading text and
    the bar's wooden frame; the bar itself is a picture of its own."""
    back = ImageEnhance.Brightness(menu.landscape("dawn")).enhance(0.45)
    draw = ImageDraw.Draw(back)
    draw.rectangle([0, 560, 1024, 768], fill=(24, 18, 14))
    draw.line([(0, 560), (1024, 560)], fill=menu.GOLD, width=2)
    draw.rounded_rectangle([316, 623, 744, 688], 12, fill=menu.WOOD)
    draw.rounded_rectangle([322, 629, 738, 682], 8, fill=(40, 26, 12))
    menu.save(back.convert("RGB"), "loading.png")
    bar = menu.gradient(409, 46, (240, 206, 110), (190, 146, 48))
    ImageDraw.Draw(bar).rectangle([0, 0, 409, 5], fill=(252, 230, 150))
    menu.save(bar.convert("RGB"), "progress.png")


def main():
    make_logo()
    make_loading()


if __name__ == "__main__":
    main()
