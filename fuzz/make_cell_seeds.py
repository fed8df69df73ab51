#!/usr/bin/env python3
"""Writes the seed sheets of the cell and font fuzz target into fuzz/regressions/cells/:
framed cells (frame colour 255 at the sheet's top-left corner) with hot-spot and
baseline gaps, as a run-length PCX, a plain PCX and a 24-bit bitmap."""
import os
import struct

FRAME = 255


def sheet(cells, per_row, hot=True):
    """cells: list of (w, h). Returns width, height, rows of pixel values."""
    placed = []
    x = y = 0
    row_h = 0
    width = height = 1
    for k, (w, h) in enumerate(cells):
        if k and k % per_row == 0:
            x = 0
            y += row_h + 3
            row_h = 0
        placed.append((x, y, w, h))
        x += w + 3
        row_h = max(row_h, h)
        width = max(width, x)
        height = max(height, y + row_h + 3)
    px = [[0] * width for _ in range(height)]
    for k, (x0, y0, w, h) in enumerate(placed):
        for i in range(w + 2):
            px[y0][x0 + i] = FRAME
            px[y0 + h + 1][x0 + i] = FRAME
        for j in range(h + 2):
            px[y0 + j][x0] = FRAME
            px[y0 + j][x0 + w + 1] = FRAME
        for j in range(h):
            for i in range(w):
                px[y0 + 1 + j][x0 + 1 + i] = 0 if (i + 2 * j) % 3 == 0 else 10 + k % 200
        if hot:
            px[y0 + h + 1][x0 + 1 + (k % w)] = 0  # bottom gap: hot x
            px[y0 + 1 + (k % h)][x0 + w + 1] = 0  # right gap: hot y (baseline for cell 0)
    px[0][0] = FRAME
    return width, height, px


def pcx(width, height, px, rle=True):
    bpl = width + (width & 1)
    head = struct.pack('<BBBBhhhhhh', 10, 5, 1 if rle else 0, 8, 0, 0, width - 1, height - 1, 72, 72)
    head += bytes(48) + bytes([0, 1]) + struct.pack('<hh', bpl, 1)
    head += bytes(128 - len(head))
    body = bytearray()
    for row in px:
        line = row + [0] * (bpl - width)
        if not rle:
            body += bytes(line)
            continue
        i = 0
        while i < len(line):
            v = line[i]
            n = 1
            while i + n < len(line) and line[i + n] == v and n < 63:
                n += 1
            if n > 1 or v >= 0xC0:
                body += bytes([0xC0 + n, v])
            else:
                body.append(v)
            i += n
    colours = bytearray()
    for i in range(256):
        colours += bytes([i, (i * 7) & 255, 255 - i])
    return head + body + bytes([12]) + colours


def bmp24(width, height, px):
    row_bytes = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(px):
        line = bytearray()
        for v in row:
            line += bytes([v, v ^ 0x55, 255 - v]) if v != FRAME else bytes([255, 255, 255])
        data += line + bytes(row_bytes - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = b'BM' + struct.pack('<IHHI', 14 + 40 + len(data), 0, 0, 54)
    return head + info + data


out = os.path.join(os.path.dirname(__file__), 'regressions', 'cells')
os.makedirs(out, exist_ok=True)
font = [(3 + k % 5, 7) for k in range(96)]
w, h, px = sheet(font, 16)
open(os.path.join(out, 'seed_font_96_glyphs.pcx'), 'wb').write(pcx(w, h, px))
w, h, px = sheet([(5, 4), (1, 1), (9, 6), (2, 8)], 2)
open(os.path.join(out, 'seed_cells_hot_spots_plain.pcx'), 'wb').write(pcx(w, h, px, rle=False))
w, h, px = sheet([(6, 5), (4, 4), (7, 3)], 3)
open(os.path.join(out, 'seed_cells_24_bit.bmp'), 'wb').write(bmp24(w, h, px))
