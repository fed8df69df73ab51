#!/usr/bin/python3
# Makes the GIF, TGA and LBM test pictures of this folder with Pillow,
# ImageMagick and netpbm, and references.tsv with the decodes those tools give
# (rows top down: palette indices, and R, G, B with transparency over black).
# Run by hand from this folder; its outputs are checked in.
import hashlib, os, random, struct, subprocess
from PIL import Image

random.seed(32)
rows = []

def sha(data): return hashlib.sha256(bytes(data)).hexdigest()

def noise_p(w, h, colours=256, runs=True):
    im = Image.new("P", (w, h))
    px = []
    for i in range(w * h):
        px.append(px[-1] if runs and px and random.random() < 0.4 else random.randrange(colours))
    im.putdata(px)
    pal = [random.randrange(256) for _ in range(768)]
    im.putpalette(pal)
    return im

def noise_rgb(w, h, mode="RGB"):
    n = len(mode)
    data = bytearray()
    for i in range(w * h):
        if data and random.random() < 0.4: data += data[-n:]
        else: data += bytes(random.randrange(256) for _ in range(n))
    return Image.frombytes(mode, (w, h), bytes(data))

def over_black(rgba):
    out = bytearray()
    for r, g, b, a in zip(*[iter(rgba)] * 4):
        out += bytes((v * a + 127) // 255 for v in (r, g, b))
    return out

def record(name, fmt, im, indices, tool, rgb=None, five=False):
    if rgb is None:
        rgb = over_black(im.convert("RGBA").tobytes())
    if five: rgb = bytes(v & 0xF8 for v in rgb)
    rows.append([name, str(im.size[0]), str(im.size[1]), fmt, sha(indices) if indices is not None else "", sha(rgb), tool])

def pillow_still(name, fmt, five=False):
    im = Image.open(name)
    im.seek(0)
    idx = im.tobytes() if im.mode in ("P", "L") else None
    record(name, fmt, im, idx, "Pillow " + Image.__version__, five=five)

# GIF still pictures.
noise_p(37, 23).save("gif_global.gif", interlace=False)
noise_p(40, 35).save("gif_interlaced.gif", interlace=True)
t = noise_p(31, 17); t.save("gif_transparent.gif", transparency=5, interlace=False)
noise_p(9, 7, colours=2).save("gif_two_colours.gif")
subprocess.run(["convert", "-size", "29x19", "plasma:fractal", "-colors", "200", "GIF87:gif_87a.gif"], check=True)
subprocess.run(["convert", "-size", "33x21", "gradient:red-blue", "-colors", "16", "-interlace", "GIF", "gif_magick_interlaced.gif"], check=True)
for n in ["gif_global.gif", "gif_interlaced.gif", "gif_transparent.gif", "gif_two_colours.gif", "gif_87a.gif", "gif_magick_interlaced.gif"]:
    pillow_still(n, "Indexed8")

# Animated GIFs: frames composed as Pillow composes them.
def anim_rows(name):
    im = Image.open(name)
    frames = []
    for i in range(im.n_frames):
        im.seek(i)
        frames.append(sha(over_black(im.convert("RGBA").tobytes())))
    rows.append([name, str(im.size[0]), str(im.size[1]), "frames", str(im.n_frames), ",".join(frames), "Pillow " + Image.__version__])

base = noise_p(24, 20)
pal = base.getpalette()
def framed(i):
    f = noise_p(24, 20); f.putpalette(pal); return f
fs = [framed(i) for i in range(4)]
fs[0].save("anim_global.gif", save_all=True, append_images=fs[1:], duration=[40, 80, 120, 60], loop=0, optimize=False, disposal=1)
ls = [noise_p(20, 16) for i in range(3)]
ls[0].save("anim_local_tables.gif", save_all=True, append_images=ls[1:], duration=50, loop=0, optimize=False)
# Hand-made frames at offsets with every disposal method and transparency.
subprocess.run(["convert", "-size", "30x24", "xc:navy",
                "(", "-size", "10x8", "xc:red", ")", "-geometry", "+2+3", "-compose", "over", "-composite",
                "-set", "dispose", "None", "-delay", "10", "GIF:anim_base.gif"], check=True)
subprocess.run(["convert", "-dispose", "None", "-delay", "20", "-size", "30x24", "xc:navy",
                "-dispose", "Background", "-delay", "20", "-page", "+4+4", "-size", "12x10", "xc:yellow",
                "-dispose", "Previous", "-delay", "20", "-page", "+10+6", "-size", "8x8", "xc:lime",
                "-dispose", "None", "-delay", "20", "-page", "+1+1", "-size", "6x6", "xc:white",
                "-loop", "0", "anim_disposal.gif"], check=True)
subprocess.run(["convert", "-dispose", "Background", "-delay", "10", "-size", "16x16", "xc:none", "-fill", "red", "-draw", "circle 8,8 8,3",
                "-dispose", "Background", "-delay", "10", "-size", "16x16", "xc:none", "-fill", "blue", "-draw", "rectangle 2,2 9,9",
                "-loop", "0", "anim_transparent.gif"], check=True)
os.remove("anim_base.gif")
for n in ["anim_global.gif", "anim_local_tables.gif", "anim_disposal.gif", "anim_transparent.gif"]:
    anim_rows(n)

# TGA: Pillow and ImageMagick, both origins, plain and run-length.
noise_p(21, 13).save("tga_mapped.tga", compression=None)
noise_p(21, 13).save("tga_mapped_rle.tga", compression="tga_rle", orientation=1)
noise_rgb(19, 11, "L").save("tga_grey_rle.tga", compression="tga_rle")
noise_rgb(23, 9).save("tga_rgb24.tga", compression=None, orientation=1)
noise_rgb(23, 9).save("tga_rgb24_rle.tga", compression="tga_rle")
noise_rgb(17, 10, "RGBA").save("tga_rgba32_rle.tga", compression="tga_rle", orientation=1)
subprocess.run(["convert", "-size", "25x14", "plasma:fractal", "-compress", "RLE", "tga_magick_rle.tga"], check=True)
subprocess.run(["convert", "-size", "25x14", "plasma:fractal", "-colors", "40", "-type", "Palette", "tga_magick_mapped.tga"], check=True)
# 16 bits (5-5-5) and right-to-left rows, which neither writes: made here, read by Pillow.
def tga16(name, w, h, descriptor, rle):
    px = [random.randrange(0x8000) for _ in range(w * h)]
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, 10 if rle else 2, 0, 0, 0, 0, 0, w, h, 16, descriptor)
    body = bytearray()
    if rle:
        for v in px: body += bytes([0]) + struct.pack("<H", v)
    else:
        for v in px: body += struct.pack("<H", v)
    open(name, "wb").write(head + body)
tga16("tga_rgb16.tga", 13, 7, 0x20, False)
tga16("tga_rgb16_rle_bottom_up.tga", 13, 7, 0x00, True)
im = noise_rgb(11, 6); im.save("tga_right_to_left.tga", compression=None, orientation=1)
raw = bytearray(open("tga_right_to_left.tga", "rb").read()); raw[17] |= 0x10; open("tga_right_to_left.tga", "wb").write(raw)
for n, f, five in [("tga_mapped.tga", "Indexed8", False), ("tga_mapped_rle.tga", "Indexed8", False),
                   ("tga_grey_rle.tga", "Indexed8", False), ("tga_rgb24.tga", "Bgr24", False),
                   ("tga_rgb24_rle.tga", "Bgr24", False), ("tga_rgba32_rle.tga", "Bgr24", False),
                   ("tga_magick_rle.tga", "Bgr24", False), ("tga_magick_mapped.tga", "Indexed8", False),
                   ("tga_rgb16.tga", "Rgb555", True), ("tga_rgb16_rle_bottom_up.tga", "Rgb555", True),
                   ("tga_right_to_left.tga", "Bgr24", False)]:
    pillow_still(n, f, five)

# LBM: netpbm's ppmtoilbm writes ILBM, ilbmtoppm is the reference decode.
def ppm_of(im, name): im.convert("RGB").save(name)
def ilbm(name, im, *options, mask=None):
    ppm_of(im, "in.ppm")
    args = ["ppmtoilbm"] + list(options)
    if mask: args += ["-maskfile", mask]
    with open(name, "wb") as out:
        subprocess.run(args + ["in.ppm"], stdout=out, check=True, stderr=subprocess.DEVNULL)
    os.remove("in.ppm")
def ilbm_reference(name, fmt, alpha=False, hidden=None):
    ppm = subprocess.run(["ilbmtoppm", name], capture_output=True, check=True).stdout
    ref = Image.open(__import__("io").BytesIO(ppm))
    rgb = bytearray(ref.convert("RGB").tobytes())
    if alpha:
        subprocess.run(["ilbmtoppm", "-maskfile", "mask.pgm", name], capture_output=True, check=True)
        m = Image.open("mask.pgm").convert("L").tobytes()
        # The mask comes out as a PBM of the mask plane's bits: black (1) is drawn.
        for i, a in enumerate(m):
            if a != 0: rgb[3 * i:3 * i + 3] = b"\0\0\0"
        os.remove("mask.pgm")
    if hidden is not None:  # the transparent colour's pixels
        for i, v in enumerate(hidden[0].tobytes()):
            if v == hidden[1]: rgb[3 * i:3 * i + 3] = b"\0\0\0"
    rows.append([name, str(ref.size[0]), str(ref.size[1]), fmt, "", sha(rgb), "netpbm ilbmtoppm"])

for planes in (1, 2, 4, 5, 8):
    im = noise_p(27, 12, colours=1 << planes)
    ilbm("ilbm_%d_planes.lbm" % planes, im, "-maxplanes", str(planes), "-compress" if planes % 2 else "-nocompress")
    ilbm_reference("ilbm_%d_planes.lbm" % planes, "Indexed8")
im = noise_p(20, 10, colours=15)
mask = Image.new("L", im.size, 255)
mask.putdata([0 if random.random() < 0.3 else 255 for _ in range(200)])
mask.convert("1").save("mask_in.pbm")
ilbm("ilbm_mask_plane.lbm", im, "-maxplanes", "4", "-compress", "-mmethod", "maskplane", mask="mask_in.pbm")
ilbm_reference("ilbm_mask_plane.lbm", "Indexed8", alpha=True)
os.remove("mask_in.pbm")

# PBM (chunky, as Deluxe Paint II Enhanced writes): made here by the ILBM rules,
# rows padded to an even length. Even widths, where readers agree on the padding.
def chunk(tag, data): return tag + struct.pack(">I", len(data)) + data + (b"\0" if len(data) & 1 else b"")
def byterun1(row):
    out = bytearray(); i = 0
    while i < len(row):
        j = i
        while j < len(row) and j - i < 128 and row[j] == row[i]: j += 1
        if j - i >= 2: out += bytes([(257 - (j - i)) & 0xFF, row[i]]); i = j; continue
        j = i + 1
        while j < len(row) and j - i < 128 and not (j + 1 < len(row) and row[j] == row[j + 1]): j += 1
        out += bytes([j - i - 1]) + bytes(row[i:j]); i = j
    return out
def pbm(name, im, compress, transparent=None):
    w, h = im.size
    idx = im.tobytes()
    body = bytearray()
    for y in range(h):
        row = bytearray(idx[y * w:(y + 1) * w]) + (b"\0" if w & 1 else b"")
        body += byterun1(row) if compress else row
    masking = 2 if transparent is not None else 0
    bmhd = struct.pack(">HHhhBBBBHBBhh", w, h, 0, 0, 8, masking, 1 if compress else 0, 0, transparent or 0, 10, 11, w, h)
    form = b"PBM " + chunk(b"BMHD", bmhd) + chunk(b"CMAP", bytes(im.getpalette()[:768])) + chunk(b"BODY", bytes(body))
    open(name, "wb").write(b"FORM" + struct.pack(">I", len(form)) + form)
    return im
pbm("pbm_chunky.lbm", noise_p(34, 9), True)
pbm("pbm_plain.lbm", noise_p(18, 5), False)
seen = pbm("pbm_transparent.lbm", noise_p(20, 6), True, transparent=3)
ilbm_reference("pbm_chunky.lbm", "Indexed8")
ilbm_reference("pbm_plain.lbm", "Indexed8")
ilbm_reference("pbm_transparent.lbm", "Indexed8", hidden=(seen, 3))

with open("references.tsv", "w") as f:
    f.write("file\twidth\theight\tformat\tindex_sha256\trgb_sha256\treference\n")
    for r in rows: f.write("\t".join(r) + "\n")
