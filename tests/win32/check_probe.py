# Compares a screenshot of the probe's client area with its pattern: exactly,
# or scaled by whole pixels (each screen pixel shows the source pixel it
# falls in). Usage: check_probe.py SHOT.png swapped(0|1) [WIDTH HEIGHT]
import sys
from PIL import Image

shot = Image.open(sys.argv[1]).convert('RGB')
swapped = sys.argv[2] == '1'
W, H = 240, 160
tw, th = (int(sys.argv[3]), int(sys.argv[4])) if len(sys.argv) > 4 else (W, H)

def colour(i):
    if swapped:
        return (255 - i, (i * 5) & 255, i)
    return (i, 255 - i, (i * 3) & 255)

if shot.size[0] < tw or shot.size[1] < th:
    print('screenshot %dx%d is smaller than %dx%d' % (shot.size + (tw, th)))
    sys.exit(1)
px = shot.load()
bad = 0
for y in range(th):
    for x in range(tw):
        sx, sy = x * W // tw, y * H // th
        want = colour((sx * 7 + sy * 13) & 255)
        if tw != W:
            # StretchBlt may round the edge between two source pixels either way.
            near = [colour(((sx + dx) * 7 + (sy + dy) * 13) & 255) for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                    if 0 <= sx + dx < W and 0 <= sy + dy < H]
            ok = px[x, y] in near
        else:
            ok = px[x, y] == want
        if not ok:
            if bad < 5:
                print('pixel %d,%d is %s, expected %s' % (x, y, px[x, y], want))
            bad += 1
if bad:
    print('%d of %d pixels differ' % (bad, tw * th))
    sys.exit(1)
print('all %d pixels as expected' % (tw * th))
