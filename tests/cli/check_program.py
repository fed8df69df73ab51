#!/usr/bin/env python3
"""The real palette8 program: info --json parsed as JSON on pictures Pillow
writes, and nothing but messages on a standard error that is a pipe.

Usage: check_program.py PALETTE8 SCRATCH_FOLDER
"""
import json
import os
import shutil
import subprocess
import sys

from PIL import Image


def run(program, *words):
    return subprocess.run([program, *words], capture_output=True, text=True, timeout=30)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def main():
    program, scratch = sys.argv[1], sys.argv[2]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    path = lambda name: os.path.join(scratch, name)

    indexed = Image.new("P", (20, 10))
    indexed.putpalette([v for i in range(256) for v in (i, 255 - i, i // 2)])
    indexed.putdata([(x * 3 + y) % 7 for y in range(10) for x in range(20)])
    indexed.save(path("indexed.pcx"))
    indexed.save(path("indexed.bmp"))
    rgb = Image.new("RGB", (9, 4))
    rgb.putdata([(x * 20, y * 50, 7) for y in range(4) for x in range(9)])
    rgb.save(path("rgb.png"))

    packed = run(program, "pack", path("anim.asa"), path("indexed.pcx"), path("indexed.bmp"), "--hotspot", "4,5")
    if packed.returncode != 0:
        fail("pack: " + packed.stderr)

    names = ["indexed.pcx", "indexed.bmp", "rgb.png", "anim.asa", "missing.pcx"]
    info = run(program, "info", "--json", *[path(n) for n in names])
    if info.returncode != 1:
        fail("info --json with a missing file should exit with 1, not %d" % info.returncode)
    entries = json.loads(info.stdout)
    by_name = {os.path.basename(e["file"]): e for e in entries}
    expected = {
        "indexed.pcx": {"kind": "picture", "format": "PCX", "width": 20, "height": 10, "pixelFormat": "Indexed8",
                        "bitsPerPixel": 8, "compression": "RLE", "palette": True, "coloursUsed": 7},
        "indexed.bmp": {"kind": "picture", "format": "BMP", "width": 20, "height": 10, "pixelFormat": "Indexed8",
                        "palette": True, "coloursUsed": 7},
        "rgb.png": {"kind": "picture", "format": "PNG", "width": 9, "height": 4, "pixelFormat": "Bgr24",
                    "bitsPerPixel": 24, "compression": "deflate", "palette": False, "coloursUsed": 36},
        "anim.asa": {"kind": "animation", "format": "ASA", "width": 20, "height": 10, "bitDepth": 8,
                     "frameCount": 2, "palette": True},
        "missing.pcx": {"error": "Can't open file", "reason": "no such file, or it cannot be read"},
    }
    for name, fields in expected.items():
        entry = by_name.get(name)
        if entry is None:
            fail("no entry for %s in %s" % (name, info.stdout))
        for key, value in fields.items():
            if entry.get(key) != value:
                fail("%s: %s is %r, expected %r" % (name, key, entry.get(key), value))
    frames = by_name["anim.asa"]["frames"]
    if len(frames) != 2 or any((f["hotX"], f["hotY"], f["width"]) != (4, 5, 20) for f in frames):
        fail("anim.asa frames: %r" % frames)
    if "missing.pcx: Can't open file" not in info.stderr:
        fail("info stderr: " + info.stderr)

    # Many files through a pipe: the messages only, no progress bar.
    inputs = []
    for i in range(40):
        name = path("many%02d.bmp" % i)
        indexed.save(name)
        inputs.append(name)
    converted = run(program, "convert", *inputs, path("gone.bmp"), "-o", path("pngs"))
    if converted.returncode != 1:
        fail("convert with a missing file should exit with 1, not %d" % converted.returncode)
    if converted.stderr != "palette8: %s: Can't open file: no such file, or it cannot be read\n" % path("gone.bmp"):
        fail("stderr on a pipe should hold the one message: %r" % converted.stderr)
    if len(os.listdir(path("pngs"))) != 40:
        fail("convert wrote %d files" % len(os.listdir(path("pngs"))))

    for words, code in ((["--help"], 0), (["convert", "--help"], 0), (["bogus"], 2), ([], 2)):
        result = run(program, *words)
        if result.returncode != code:
            fail("palette8 %s exited with %d, expected %d" % (" ".join(words), result.returncode, code))
    print("palette8 program checks passed")


if __name__ == "__main__":
    main()
