#!/usr/bin/python3
"""Checks a screenshot of a message box: it must show the message as text.

Usage: check_message_box.py SHOT.png MESSAGE

Text is drawn in the box's brightest colour. Rows holding such pixels form
bands: the message's lines first, then the label of the box's button. The
first band must be as wide as the message's first line in a readable font
(4 to 12 pixels a character), the last one must be narrower and lie below it.
On success prints "button X Y": the centre of the button's label, where a
click dismisses the box.
"""
import sys

from PIL import Image

INK_TOLERANCE = 40
CHARACTER_WIDTH = (4, 12)


def luminance(rgb):
    red, green, blue = rgb
    return (299 * red + 587 * green + 114 * blue) // 1000


def ink_bands(image):
    """Returns (top, bottom, left, right) for each run of rows that hold ink."""
    width, height = image.size
    pixels = image.load()
    brightest = max(luminance(pixels[x, y]) for y in range(height) for x in range(width))
    bands, current = [], None
    for y in range(height):
        columns = [x for x in range(width) if brightest - luminance(pixels[x, y]) <= INK_TOLERANCE]
        if columns:
            if current is None:
                current = [y, y, columns[0], columns[-1]]
            else:
                current[1] = y
                current[2] = min(current[2], columns[0])
                current[3] = max(current[3], columns[-1])
        elif current is not None:
            bands.append(tuple(current))
            current = None
    if current is not None:
        bands.append(tuple(current))
    return bands


def main():
    path, message = sys.argv[1], sys.argv[2]
    image = Image.open(path).convert("RGB")
    colours = image.getcolors(maxcolors=1 << 16)
    if colours is not None and len(colours) < 2:
        print(f"{path}: the box is blank")
        return 1
    bands = ink_bands(image)
    if len(bands) < 2:
        print(f"{path}: {len(bands)} band(s) of text, expected the message and the button's label")
        return 1
    first_line = message.split("\n")[0]
    top, bottom, left, right = bands[0]
    ink_width = right - left + 1
    low, high = CHARACTER_WIDTH[0] * len(first_line), CHARACTER_WIDTH[1] * len(first_line)
    if not low <= ink_width <= high:
        print(f"{path}: first line of text is {ink_width} pixels wide, expected {low} to {high} "
              f"for {len(first_line)} characters")
        return 1
    label = bands[-1]
    label_width = label[3] - label[2] + 1
    if label[0] <= bottom or label_width >= ink_width:
        print(f"{path}: no button label below the message (bands {bands})")
        return 1
    print(f"{path}: message {ink_width} pixels wide in {len(bands) - 1} line(s), "
          f"button label {label_width} pixels wide")
    print(f"button {(label[2] + label[3]) // 2} {(label[0] + label[1]) // 2}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
