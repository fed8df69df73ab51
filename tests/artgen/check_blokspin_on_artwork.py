#!/usr/bin/python3
"""Checks a screenshot of blokspin on the built artwork: textured cubes over the backdrop.

Usage: check_blokspin_on_artwork.py SHOT.png SHEET.pcx

texback.pcx lies beside the sheet and fills the window. A pixel that shows the
backdrop's colour at its place is background; every other pixel belongs to a
cube and must show one of the sheet's program colours (entries 10-245). The
backdrop must fill most of the window and the cubes cover enough pixels in
enough colours to be textured.
"""
import os
import sys

from PIL import Image

MIN_CUBE_PIXELS = 300
MIN_CUBE_SHADES = 8


def main():
    shot_path, sheet_path = sys.argv[1:3]
    shot = Image.open(shot_path).convert("RGB")
    back = Image.open(os.path.join(os.path.dirname(sheet_path), "texback.pcx")).convert("RGB")
    if shot.size != (512, 384) or back.size != shot.size:
        print(f"{shot_path}: size {shot.size}, backdrop {back.size}, expected (512, 384)")
        return 1
    palette = Image.open(sheet_path).getpalette()
    program = {tuple(palette[3 * i:3 * i + 3]) for i in range(10, 246)}
    cube, background, shades, strangers = 0, 0, set(), 0
    for pixel, behind in zip(shot.getdata(), back.getdata()):
        if pixel == behind:
            background += 1
        elif pixel in program:
            cube += 1
            shades.add(pixel)
        else:
            strangers += 1
    print(f"{shot_path}: {cube} cube pixels in {len(shades)} shades, {background} background pixels, "
          f"{strangers} others")
    ok = strangers == 0 and cube >= MIN_CUBE_PIXELS and len(shades) >= MIN_CUBE_SHADES and background >= 512 * 384 // 2
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
