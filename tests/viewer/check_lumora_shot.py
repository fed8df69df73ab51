#!/usr/bin/python3
"""Checks a screenshot of lumora's window against what it should show.

Usage: check_lumora_shot.py SHOT.png PICTURE COLOURS.ppm SCALE EXPECTATION

COLOURS.ppm comes from lumora_reference: the picture as the viewer shows it.
The screenshot must equal it exactly, scaled by the whole factor SCALE
(nearest neighbour). One to one it is also compared with Pillow's own decode
of PICTURE (alpha laid over black): with EXPECTATION "exact" every pixel must
show Pillow's colour, with "close" the mean error per channel must stay below
the limit (pictures of more colours than the program's 236 entries).
"""
import sys

from PIL import Image, ImageChops

MEAN_ERROR_LIMIT = 4.0


def pillow_colours(path):
    image = Image.open(path)
    if image.mode in ("RGBA", "LA", "PA") or "transparency" in image.info:
        image = image.convert("RGBA")
        black = Image.new("RGBA", image.size, (0, 0, 0, 255))
        return Image.alpha_composite(black, image).convert("RGB")
    return image.convert("RGB")


def differences(shown, wanted):
    """Per pixel, the largest difference of any channel (an L image), and the
    sum of all channel differences."""
    diff = ImageChops.difference(shown, wanted)
    red, green, blue = diff.split()
    total = sum(sum(i * n for i, n in enumerate(band.histogram())) for band in (red, green, blue))
    return ImageChops.lighter(ImageChops.lighter(red, green), blue), total


def first_difference(worst):
    box = worst.getbbox()
    left, top, right, bottom = box
    pixels = worst.load()
    for y in range(top, bottom):
        for x in range(left, right):
            if pixels[x, y]:
                return x, y
    return left, top


def main():
    shot_path, picture_path, colours_path = sys.argv[1:4]
    scale, expectation = int(sys.argv[4]), sys.argv[5]
    shot = Image.open(shot_path).convert("RGB")
    reference = Image.open(colours_path).convert("RGB")
    width, height = reference.size
    if shot.size != (width * scale, height * scale):
        print(f"{shot_path}: size {shot.size}, expected {(width * scale, height * scale)}")
        return 1
    wanted = reference.resize(shot.size, Image.NEAREST) if scale != 1 else reference
    worst, _ = differences(shot, wanted)
    wrong = worst.width * worst.height - worst.histogram()[0]
    if wrong:
        x, y = first_difference(worst)
        print(f"{shot_path}: {wrong} pixels differ from lumora_reference; first at ({x}, {y}): "
              f"{shot.getpixel((x, y))}, expected {wanted.getpixel((x, y))}")
        return 1
    if scale != 1:
        print(f"{shot_path}: all {shot.width * shot.height} pixels match, stretched {scale}x")
        return 0

    colours = pillow_colours(picture_path)
    count = width * height
    worst, total = differences(shot, colours)
    exact = worst.histogram()[0]
    if expectation == "exact":
        if exact != count:
            x, y = first_difference(worst)
            print(f"{shot_path}: {count - exact} of {count} pixels differ from Pillow's colours; "
                  f"first at ({x}, {y}): {shot.getpixel((x, y))}, Pillow's colour is {colours.getpixel((x, y))}")
            return 1
        print(f"{shot_path}: matches; all {count} pixels show Pillow's colours exactly")
        return 0
    mean = total / (count * 3)
    if mean >= MEAN_ERROR_LIMIT:
        print(f"{shot_path}: mean error {mean:.2f} per channel against Pillow, limit {MEAN_ERROR_LIMIT}")
        return 1
    print(f"{shot_path}: matches; mean error {mean:.2f} per channel against Pillow, "
          f"{exact} of {count} pixels exact")
    return 0


if __name__ == "__main__":
    sys.exit(main())
