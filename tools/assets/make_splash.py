#!/usr/bin/env python3
"""Generates the pictures of the sample game's splash screen
(assets/data/scripts/splash_screens.lua names them): the logo picture, the
loading screen's backdrop and its progress bar. Drawn with the menu
generator's indexed pictures."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_menu as menu  # noqa: E402

menu.IMAGES = os.path.join(menu.ROOT, "assets", "data", "images", "splash")


def make_logo():
    # Stretched over the screen: a dark blue field with an orange sun.
    logo = menu.Picture(256, 192, (20, 40, 90))
    logo.ellipse(128, 96, 48, 48, (240, 150, 40))
    logo.rect(0, 160, 256, 32, (10, 25, 60))
    logo.save("logo.png")


def make_loading():
    back = menu.Picture(1024, 768, (30, 30, 45))
    back.rect(0, 600, 1024, 168, (45, 40, 60))
    back.rounded_rect(316, 623, 429, 66, 10, (15, 15, 20))
    back.save("loading.png")
    bar = menu.Picture(409, 46, (60, 200, 90))
    bar.rect(0, 0, 409, 6, (120, 230, 140))
    bar.save("progress.png")


def main():
    make_logo()
    make_loading()


if __name__ == "__main__":
    main()
