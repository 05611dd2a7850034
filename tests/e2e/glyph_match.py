"""Finds a button picture in a saved window, pixel for pixel.

    glyph_match.py WINDOW.ppm PICTURE.bmp LEFT,TOP,WIDTH,HEIGHT [SMALL.bmp]

Looks inside the rectangle for a place where every pixel of the picture but
its transparent colour (that of its bottom-left pixel) is exactly on screen;
prints "found X,Y" or "absent". With SMALL.bmp, also says whether the small
picture, each pixel doubled, would match there: a crisp window shows the
large picture itself, not the small one enlarged.
"""
import struct
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    if parts[0] != b"P6" or parts[3] != b"255":
        raise SystemExit("not an 8-bit PPM: %s" % path)
    w, h = int(parts[1]), int(parts[2])
    pixels = parts[4]
    return w, h, lambda x, y: tuple(pixels[(y * w + x) * 3:(y * w + x) * 3 + 3])


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    w, h, planes, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24:
        raise SystemExit("not a 24-bit picture: %s" % path)
    stride = (w * 3 + 3) & ~3
    rows = []
    for row in range(abs(h)):
        source = h - 1 - row if h > 0 else row
        line = data[offset + source * stride:offset + source * stride + w * 3]
        rows.append([(line[i + 2], line[i + 1], line[i]) for i in range(0, w * 3, 3)])
    return rows


def doubled(rows):
    return [[p for p in row for _ in (0, 1)] for row in rows for _ in (0, 1)]


def opaque(rows):
    key = rows[-1][0]
    return [(x, y, p) for y, row in enumerate(rows) for x, p in enumerate(row) if p != key]


def find(at, picture, box):
    left, top, width, height = box
    points = opaque(picture)
    size = len(picture)
    for y in range(top, top + height - size + 1):
        for x in range(left, left + width - len(picture[0]) + 1):
            if all(at(x + px, y + py) == p for px, py, p in points):
                return x, y
    return None


window_w, window_h, at = read_ppm(sys.argv[1])
picture = read_bmp(sys.argv[2])
box = [int(v) for v in sys.argv[3].split(",")]
box[2] = min(box[2], window_w - box[0])
box[3] = min(box[3], window_h - box[1])
where = find(at, picture, box)
print("found %d,%d" % where if where else "absent")
if len(sys.argv) > 4 and where:
    small = doubled(read_bmp(sys.argv[4]))
    same = all(at(where[0] + x, where[1] + y) == p for x, y, p in opaque(small))
    print("small picture doubled: %s" % ("matches too" if same else "differs"))
