#!/usr/bin/python3
"""Checks a screenshot of lumora's window against what it should show.

Usage: check_lumora_shot.py SHOT.png PICTURE COLOURS.ppm INDICES.pgm SCALE

COLOURS.ppm and INDICES.pgm come from lumora_reference: the picture as the
viewer shows it. The screenshot must equal it exactly, scaled by the whole
factor SCALE (nearest neighbour). One to one it is also compared with Pillow's
own decode of PICTURE: for a picture with a colour table every pixel whose
index is one of the program's entries (10-245) must show exactly Pillow's
colour; for a truecolour picture the mean error per channel must stay small.
"""
import sys

from PIL import Image

TRUECOLOUR_MEAN_ERROR_LIMIT = 4.0


def main():
    shot_path, picture_path, colours_path, indices_path = sys.argv[1:5]
    scale = int(sys.argv[5])
    shot = Image.open(shot_path).convert("RGB")
    reference = Image.open(colours_path).convert("RGB")
    width, height = reference.size
    if shot.size != (width * scale, height * scale):
        print(f"{shot_path}: size {shot.size}, expected {(width * scale, height * scale)}")
        return 1
    shown, wanted = shot.load(), reference.load()
    wrong, first = 0, None
    for y in range(height * scale):
        for x in range(width * scale):
            if shown[x, y] != wanted[x // scale, y // scale]:
                wrong += 1
                first = first or (x, y, shown[x, y], wanted[x // scale, y // scale])
    if wrong:
        x, y, got, expected = first
        print(f"{shot_path}: {wrong} pixels differ from lumora_reference; first at ({x}, {y}): {got}, expected {expected}")
        return 1
    if scale != 1:
        print(f"{shot_path}: all {width * height * scale * scale} pixels match, stretched {scale}x")
        return 0

    pillow = Image.open(picture_path)
    if pillow.mode == "P":
        indices = Image.open(indices_path).load()
        own = pillow.load()
        colours = pillow.convert("RGB").load()
        checked = 0
        for y in range(height):
            for x in range(width):
                if indices[x, y] != own[x, y]:
                    print(f"{picture_path}: index at ({x}, {y}) is {indices[x, y]}, Pillow reads {own[x, y]}")
                    return 1
                if 10 <= own[x, y] <= 245:
                    checked += 1
                    if shown[x, y] != colours[x, y]:
                        print(f"{shot_path}: ({x}, {y}) shows {shown[x, y]}, Pillow's colour is {colours[x, y]}")
                        return 1
        print(f"{shot_path}: matches; {checked} of {width * height} pixels in entries 10-245 equal Pillow's colours")
        return 0

    colours = pillow.convert("RGB").load()
    total = sum(abs(a - b) for y in range(height) for x in range(width)
                for a, b in zip(shown[x, y], colours[x, y]))
    mean = total / (width * height * 3)
    if mean > TRUECOLOUR_MEAN_ERROR_LIMIT:
        print(f"{shot_path}: mean error {mean:.2f} per channel against Pillow, limit {TRUECOLOUR_MEAN_ERROR_LIMIT}")
        return 1
    print(f"{shot_path}: matches; mean error {mean:.2f} per channel against Pillow's truecolour decode")
    return 0


if __name__ == "__main__":
    sys.exit(main())
