#!/usr/bin/python3
"""Writes the PNG pictures of lumora's real-window test with Pillow.

Usage: make_lumora_pngs.py FOLDER PHOTO

palette.png: 200 by 150, 236 of its 256 palette entries used, the display's
static entries 0-9 and 246-255 among them (shown exactly). photo.png: the
picture PHOTO (any file Pillow reads, a photograph of thousands of colours)
as an RGB PNG (shown through the quantiser).
"""
import os
import sys

from PIL import Image


def main():
    folder = sys.argv[1]
    used = [i for i in range(256) if not 100 <= i < 120]
    palette = [(i * 7 % 256, 255 - i, (i * 13 + 40) % 256) for i in range(256)]
    picture = Image.new("P", (200, 150))
    picture.putpalette([v for colour in palette for v in colour])
    picture.putdata([used[(x // 4 + (y // 3) * 50) % len(used)] for y in range(150) for x in range(200)])
    picture.save(os.path.join(folder, "palette.png"))

    Image.open(sys.argv[2]).convert("RGB").save(os.path.join(folder, "photo.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
