#!/usr/bin/python3
"""Checks a screenshot of blokspin's window: textured cubes over the background.

Usage: check_blokspin_shot.py SHOT.png SHEET.pcx

The test artwork puts the six faces' shades in palette entries 16-207 and the
background's in 208-239 (the window shows those entries exactly). Every pixel
must be one of those colours, the background must fill most of the window, and
the cubes must cover enough pixels in enough different shades to be textured.
"""
import sys

from PIL import Image

FACE_ENTRIES = range(16, 208)
BACKGROUND_ENTRIES = range(208, 240)
MIN_FACE_PIXELS = 300
MIN_FACE_SHADES = 8


def main():
    shot_path, sheet_path = sys.argv[1:3]
    shot = Image.open(shot_path).convert("RGB")
    if shot.size != (512, 384):
        print(f"{shot_path}: size {shot.size}, expected (512, 384)")
        return 1
    palette = Image.open(sheet_path).getpalette()
    colour = lambda i: tuple(palette[3 * i:3 * i + 3])
    faces = {colour(i) for i in FACE_ENTRIES}
    background = {colour(i) for i in BACKGROUND_ENTRIES}
    face_pixels, background_pixels, shades, strangers = 0, 0, set(), 0
    for pixel in shot.getdata():
        if pixel in faces:
            face_pixels += 1
            shades.add(pixel)
        elif pixel in background:
            background_pixels += 1
        else:
            strangers += 1
    summary = (f"{shot_path}: {face_pixels} cube pixels in {len(shades)} shades, "
               f"{background_pixels} background pixels, {strangers} others")
    print(summary)
    ok = (strangers == 0 and face_pixels >= MIN_FACE_PIXELS and len(shades) >= MIN_FACE_SHADES
          and background_pixels >= 512 * 384 // 2)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
