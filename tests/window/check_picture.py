#!/usr/bin/python3
"""Checks a screenshot of the probe window: the probe's pattern in its palette
colours, scaled by whole factors to the screenshot's size (nearest neighbour).

Usage: check_picture.py PICTURE.png EXPECTED_WIDTH EXPECTED_HEIGHT
"""
import sys

from PIL import Image

WIDTH, HEIGHT = 64, 48


def value_at(x, y):
    return 10 + x // 8 + (y // 8) * 8


def colour_of(v):
    return ((v * 37) & 255, (v * 91 + 17) & 255, (v * 53 + 101) & 255)


def main():
    path, want_w, want_h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    image = Image.open(path).convert("RGB")
    if image.size != (want_w, want_h):
        print(f"{path}: size {image.size}, expected {(want_w, want_h)}")
        return 1
    pixels = image.load()
    wrong = 0
    first = None
    for y in range(want_h):
        for x in range(want_w):
            expected = colour_of(value_at(x * WIDTH // want_w, y * HEIGHT // want_h))
            if pixels[x, y] != expected:
                wrong += 1
                if first is None:
                    first = (x, y, pixels[x, y], expected)
    if wrong:
        x, y, got, expected = first
        print(f"{path}: {wrong} pixels differ; first at ({x}, {y}): {got}, expected {expected}")
        return 1
    print(f"{path}: all {want_w * want_h} pixels match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
