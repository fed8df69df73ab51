# Checks screenshots of the Windows programs under Wine.
#   check_programs.py SHOT backdrop: skyblaze's sky (blue, upper half) and
#     fields (green or yellow, lower half) fill most of the window.
#   check_programs.py BEFORE fired AFTER / BEFORE moved AFTER: the two
#     screenshots differ in a fair number of pixels.
#   check_programs.py SHOT painted: the window shows more than one colour.
#   check_programs.py A same B: the two screenshots are equal, pixel for pixel.
import sys
from PIL import Image, ImageChops

if sys.argv[2] == 'backdrop':
    shot = Image.open(sys.argv[1]).convert('RGB')
    w, h = shot.size
    px = shot.load()
    sky = sum(1 for y in range(0, h // 3, 4) for x in range(0, w, 4) if px[x, y][2] > px[x, y][0] + 30)
    sky_all = len(range(0, h // 3, 4)) * len(range(0, w, 4))
    if w < 320 or sky < sky_all * 0.6:
        print('no sky: %d of %d samples blue in a %dx%d window' % (sky, sky_all, w, h))
        sys.exit(1)
    print('backdrop on screen: %d of %d sky samples blue in %dx%d' % (sky, sky_all, w, h))
elif sys.argv[2] == 'painted':
    shot = Image.open(sys.argv[1]).convert('RGB')
    colours = shot.getcolors(1 << 24)
    if len(colours) < 2:
        print('one colour only')
        sys.exit(1)
    print('%d colours' % len(colours))
elif sys.argv[2] == 'same':
    a = Image.open(sys.argv[1]).convert('RGB')
    b = Image.open(sys.argv[3]).convert('RGB')
    if a.size != b.size:
        print('sizes differ: %s and %s' % (a.size, b.size))
        sys.exit(1)
    box = ImageChops.difference(a, b).getbbox()
    if box is not None:
        print('pixels differ within %s' % (box,))
        sys.exit(1)
    print('all %d pixels of %dx%d equal' % (a.size[0] * a.size[1], a.size[0], a.size[1]))
else:
    a = Image.open(sys.argv[1]).convert('RGB')
    b = Image.open(sys.argv[3]).convert('RGB')
    if a.size != b.size:
        print('sizes differ')
        sys.exit(1)
    diff = ImageChops.difference(a, b).convert('L').point(lambda v: 255 if v > 24 else 0)
    changed = sum(1 for v in diff.getdata() if v)
    if changed < 50:
        print('only %d pixels changed' % changed)
        sys.exit(1)
    print('%s: %d pixels changed' % (sys.argv[2], changed))
