#!/usr/bin/python3
"""Checks a screenshot of skyblaze's window against its backdrop picture.

Usage: check_skyblaze_shot.py SHOT.png SKYBACK.pcx X Y [--away AX AY] [--gun-unlike OTHER.png]

The crosshair must cover the backdrop around (X, Y) (it tints the sky under
its glass pixels), and with --away the backdrop must show unchanged around
(AX, AY), where it was before. The gun must stand at the bottom centre, and
with --gun-unlike it must show another image than in the other screenshot.
"""
import argparse
import sys

from PIL import Image

SIZE = (640, 480)
CROSSHAIR_REACH = 14
MIN_CROSSHAIR_PIXELS = 40
MAX_STRAY_PIXELS = 8
GUN_BOX = (240, 330, 400, 480)
MIN_GUN_PIXELS = 2000
MIN_GUN_CHANGE = 300


def differs(a, b):
    return sum(abs(x - y) for x, y in zip(a, b)) > 24


def changed_pixels(shot, other, box):
    left, top, right, bottom = box
    count = 0
    for y in range(max(0, top), min(SIZE[1], bottom)):
        for x in range(max(0, left), min(SIZE[0], right)):
            if differs(shot.getpixel((x, y)), other.getpixel((x, y))):
                count += 1
    return count


def around(x, y):
    return (x - CROSSHAIR_REACH, y - CROSSHAIR_REACH, x + CROSSHAIR_REACH + 1, y + CROSSHAIR_REACH + 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("shot")
    parser.add_argument("backdrop")
    parser.add_argument("x", type=int)
    parser.add_argument("y", type=int)
    parser.add_argument("--away", type=int, nargs=2)
    parser.add_argument("--gun-unlike")
    args = parser.parse_args()

    shot = Image.open(args.shot).convert("RGB")
    if shot.size != SIZE:
        print(f"{args.shot}: size {shot.size}, expected {SIZE}")
        return 1
    backdrop = Image.open(args.backdrop).convert("RGB")
    ok = True
    crosshair = changed_pixels(shot, backdrop, around(args.x, args.y))
    print(f"{args.shot}: {crosshair} crosshair pixels around ({args.x}, {args.y})")
    ok &= crosshair >= MIN_CROSSHAIR_PIXELS
    if args.away:
        stray = changed_pixels(shot, backdrop, around(*args.away))
        print(f"{args.shot}: {stray} changed pixels around ({args.away[0]}, {args.away[1]}), where it was")
        ok &= stray <= MAX_STRAY_PIXELS
    gun = changed_pixels(shot, backdrop, GUN_BOX)
    print(f"{args.shot}: {gun} gun pixels")
    ok &= gun >= MIN_GUN_PIXELS
    if args.gun_unlike:
        other = Image.open(args.gun_unlike).convert("RGB")
        change = changed_pixels(shot, other, GUN_BOX)
        print(f"{args.shot}: the gun differs from {args.gun_unlike} in {change} pixels")
        ok &= change >= MIN_GUN_CHANGE
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
