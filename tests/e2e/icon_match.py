#!/usr/bin/env python3
"""Compares a window's icons with the pictures of an icon file, pixel for pixel.

    xprop -id WINDOW -notype -f _NET_WM_ICON 32c '=$0+\\n' _NET_WM_ICON \\
        | icon_match.py FILE.ico

Prints one word per picture of _NET_WM_ICON, in its order: "WxH" when the
icon file has a picture of that size with exactly the same pixels (32-bit,
alpha included), "WxH!" when its pixels differ, "WxH?" when the file has no
picture of that size. Reads 32-bit BMP pictures only (what the program's
icon holds).
"""
import struct
import sys


def ico_pictures(path):
    """{(w, h): [ARGB, ...] top row first} of the file's 32-bit pictures."""
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", data)
    if reserved != 0 or kind != 1:
        raise SystemExit("not an icon file: %s" % path)
    pictures = {}
    for i in range(count):
        w, h, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        w, h = w or 256, h or 256
        header, = struct.unpack_from("<I", data, offset)
        if data[offset:offset + 8] == b"\x89PNG\r\n\x1a\n" or bits != 32:
            continue
        pixels = data[offset + header:offset + header + w * h * 4]
        rows = [pixels[r * w * 4:(r + 1) * w * 4] for r in range(h)][::-1]
        pictures[(w, h)] = [struct.unpack_from("<I", row, 4 * c)[0] for row in rows for c in range(w)]
    return pictures


def window_icons(text):
    """[(w, h, [ARGB, ...])] from xprop's numeric _NET_WM_ICON."""
    _, _, values = text.partition("=")
    numbers = [int(v) for v in values.replace("\n", "").split(",") if v.strip()]
    icons, i = [], 0
    while i + 2 <= len(numbers):
        w, h = numbers[i], numbers[i + 1]
        icons.append((w, h, numbers[i + 2:i + 2 + w * h]))
        i += 2 + w * h
    return icons


def main(argv):
    if len(argv) != 1:
        raise SystemExit(__doc__)
    pictures = ico_pictures(argv[0])
    words = []
    for w, h, pixels in window_icons(sys.stdin.read()):
        name = "%dx%d" % (w, h)
        if (w, h) not in pictures:
            name += "?"
        elif pictures[(w, h)] != pixels:
            name += "!"
        words.append(name)
    print(" ".join(words))


if __name__ == "__main__":
    main(sys.argv[1:])
