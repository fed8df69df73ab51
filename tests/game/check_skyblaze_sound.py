#!/usr/bin/env python3
"""Finds the shots in the sound skyblaze wrote through SDL's disk driver.

Usage: check_skyblaze_sound.py RAW RATE BEFORE:AFTER...

RAW holds interleaved signed 16-bit little-endian stereo frames at RATE. Each
BEFORE:AFTER gives the file's length in bytes just before and just after a
click. An onset is a 2.5 ms block at least six times as loud as the 20 ms
before it and louder than a distant helicopter can be. Each click must have
exactly one onset from a little before BEFORE (the file is written in
buffered pieces) to AFTER plus 0.25 s (the sound card's buffers and one
frame of the game), and no onset may come before the first click.
"""
import struct
import sys

BLOCK_SECONDS = 0.0025
HISTORY_BLOCKS = 8
LOUD = 5000  # mean absolute sample of a block; a far rotor stays well below
RISE = 6.0


def main():
    raw, rate, clicks = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    with open(raw, "rb") as f:
        data = f.read()
    frames = len(data) // 4
    values = struct.unpack("<%dh" % (frames * 2), data[: frames * 4])
    block = int(rate * BLOCK_SECONDS)
    levels = []
    for start in range(0, frames - block, block):
        chunk = values[2 * start: 2 * (start + block)]
        levels.append(sum(abs(v) for v in chunk) / len(chunk))
    onsets = []
    for i in range(HISTORY_BLOCKS, len(levels)):
        before = sum(levels[i - HISTORY_BLOCKS: i]) / HISTORY_BLOCKS
        if levels[i] > LOUD and levels[i] > RISE * (before + 1):
            if not onsets or i * block - onsets[-1] > rate // 10:
                onsets.append(i * block)
    print("sound: %.2f s, onsets at %s s" % (frames / rate, ", ".join("%.3f" % (o / rate) for o in onsets)))
    ok = True
    windows = []
    for k, click in enumerate(clicks):
        before, after = (int(x) // 4 for x in click.split(":"))
        low, high = before - 2048, after + rate // 4
        windows.append((low, high))
        inside = [o for o in onsets if low <= o <= high]
        late = [(o - before) / rate for o in inside]
        print("click %d at %.3f-%.3f s: onsets %s s after it" % (k + 1, before / rate, after / rate,
                                                                ", ".join("%.3f" % d for d in late) or "none"))
        if len(inside) != 1:
            ok = False
    if windows and any(o < windows[0][0] for o in onsets):
        print("an onset before the first click")
        ok = False
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
