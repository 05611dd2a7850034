#!/usr/bin/env python3
"""Reads what a window shows, straight from the X server (no extra packages).

    xlook.py WINDOW QUERY...       one line per query, from one grab:
        px:X,Y              "r,g,b" of a pixel
        dark:X,Y,W,H        the darkest grey level (0..255) in a rectangle
        has:X,Y,W,H,RRGGBB  1 if a pixel of exactly that colour is in it, else 0
        ink:X,Y,W,H         dark-red ink on the rectangle's background (the
                            colour of its top-left pixel): "WIDTH BITS", WIDTH
                            the inked columns' span and BITS one 0/1 per
                            pixel, row by row; a pixel is inked where its green
                            level is below half the background's
        crc:X,Y,W,H         a checksum of the rectangle's pixels (hex)
        save:FILE           the whole window as a binary PPM
    xlook.py --serve WINDOW
        answers queries line by line from standard input: each line's
        queries (separated by blanks) from one grab, one line each, then a
        line "."; a line "!MESSAGE" instead when they cannot be answered.
    xlook.py --watch WINDOW SECONDS X,Y...
        polls the pixels every 20 ms for SECONDS and prints
        "MS SINCE r,g,b ..." at the start and at every change (MS: the
        wall-clock milliseconds of the poll that saw it, SINCE: of the one
        before, which still saw the old look; at the start both the same);
        at the end (or on SIGTERM) "# N polls, longest gap G ms".

Coordinates are in the window's client area. DISPLAY names the server; it is
reached through its local socket, without authorisation (as Xvfb allows).
"""

import os
import signal
import socket
import struct
import sys
import time
import zlib


class XError(Exception):
    pass


class Display:
    def __init__(self, name):
        number = name.split(":", 1)[1].split(".", 1)[0] if ":" in name else ""
        if not number.isdigit():
            raise XError(f"cannot read the display name {name!r}")
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            self.sock.connect(f"/tmp/.X11-unix/X{number}")
        except OSError as e:
            raise XError(f"cannot connect to display {name}: {e}") from e
        self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = self.recv(8)
        extra = self.recv(struct.unpack_from("<H", head, 6)[0] * 4)
        if head[0] != 1:
            reason = extra[: head[1]].decode("latin-1", "replace")
            raise XError(f"the X server refused the connection: {reason}")
        vendor_len, = struct.unpack_from("<H", extra, 16)
        formats = extra[21]
        self.lsb_first = extra[22] == 0
        at = 32 + (vendor_len + 3) // 4 * 4
        self.bpp = {}
        for i in range(formats):
            depth, bpp, pad = struct.unpack_from("<BBB", extra, at + 8 * i)
            self.bpp[depth] = (bpp, pad)
        self.sequence = 0

    def recv(self, n):
        data = bytearray()
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise XError("the X server closed the connection")
            data += chunk
        return bytes(data)

    def reply(self):
        head = self.recv(32)
        if head[0] == 0:
            raise XError(f"X error {head[1]} (the window is gone or not viewable)")
        if head[0] != 1:
            return self.reply()  # an event; none are selected, but skip it
        return head + self.recv(struct.unpack_from("<I", head, 4)[0] * 4)

    def geometry(self, window):
        self.sock.sendall(struct.pack("<BxHI", 14, 2, window))
        r = self.reply()
        return struct.unpack_from("<HH", r, 16)

    def request_image(self, window, x, y, w, h):
        self.sock.sendall(struct.pack("<BBHIhhHHI", 73, 2, 5, window, x, y, w, h, 0xFFFFFFFF))

    def read_image(self, x, y, w, h):
        r = self.reply()
        depth = r[1]
        bpp, pad = self.bpp.get(depth, (0, 0))
        if bpp != 32 or not self.lsb_first:
            raise XError(f"only 32-bit LSB-first pixels are read (depth {depth}: {bpp} bits)")
        return Image(r[32:], x, y, w, h)


class Image:
    """Pixels of the rectangle at (x, y) of size w x h, in window coordinates."""

    def __init__(self, data, x, y, w, h):
        self.data, self.x, self.y, self.w, self.h = data, x, y, w, h

    def rgb(self, x, y):
        i = ((y - self.y) * self.w + (x - self.x)) * 4
        b, g, r = self.data[i], self.data[i + 1], self.data[i + 2]
        return r, g, b

    def pixels(self):
        """(x, (r, g, b)) of every pixel, row by row."""
        for yy in range(self.y, self.y + self.h):
            for xx in range(self.x, self.x + self.w):
                yield xx, self.rgb(xx, yy)

    def colours(self):
        return {v & 0xFFFFFF for (v,) in struct.iter_unpack("<I", self.data)}


def numbers(text, count):
    parts = text.split(",")
    if len(parts) != count:
        raise XError(f"expected {count} numbers in {text!r}")
    return [int(p) for p in parts]


def parse(query, size):
    """The rectangle a query reads and the function that answers it."""
    kind, _, arg = query.partition(":")
    if kind == "px":
        x, y = numbers(arg, 2)
        return (x, y, 1, 1), lambda im: "%d,%d,%d" % im.rgb(x, y)
    if kind == "dark":
        box = numbers(arg, 4)
        return box, lambda im: str(min((r * 2126 + g * 7152 + b * 722) // 10000 for _, (r, g, b) in im.pixels()))
    if kind == "has":
        *box, colour = arg.split(",")
        want = int(colour, 16)
        return numbers(",".join(box), 4), lambda im: "1" if want in im.colours() else "0"
    if kind == "ink":
        return numbers(arg, 4), ink
    if kind == "crc":
        return numbers(arg, 4), lambda im: "%08x" % zlib.crc32(im.data[0::4] + im.data[1::4] + im.data[2::4])
    if kind == "save":
        return (0, 0, *size), lambda im: save(im, arg)
    raise XError(f"unknown query {query!r}")


def ink(im):
    bits, columns = [], set()
    background = im.rgb(im.x, im.y)[1]
    for x, (r, g, b) in im.pixels():
        inked = 2 * g < background and r > g
        bits.append("1" if inked else "0")
        if inked:
            columns.add(x)
    width = max(columns) - min(columns) + 1 if columns else 0
    return f"{width} {''.join(bits)}"


def save(im, path):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (im.w, im.h))
        f.write(bytes(v for _, c in im.pixels() for v in c))
    return "saved"


def watch(display, window, seconds, points):
    points = [numbers(p, 2) for p in points]
    last, deadline = None, time.monotonic() + seconds
    polls, previous, longest = 0, None, 0.0
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        while time.monotonic() < deadline:
            for x, y in points:
                display.request_image(window, x, y, 1, 1)
            taken = time.time()
            now = " ".join("%d,%d,%d" % display.read_image(x, y, 1, 1).rgb(x, y) for x, y in points)
            polls += 1
            if previous is not None:
                longest = max(longest, taken - previous)
            if now != last:
                # The poll before still saw the old look: the change came
                # between the two, however long the machine kept us waiting.
                print(int(taken * 1000), int((previous if last is not None else taken) * 1000), now, flush=True)
                last = now
            previous = taken
            time.sleep(0.02)
    finally:
        print(f"# {polls} polls, longest gap {longest * 1000:.0f} ms", flush=True)


def answers(display, window, queries):
    size = display.geometry(window)
    parsed = [parse(q, size) for q in queries]
    for (x, y, w, h), _ in parsed:
        if x < 0 or y < 0 or w < 1 or h < 1 or x + w > size[0] or y + h > size[1]:
            raise XError(f"{w}x{h}+{x}+{y} is not inside the {size[0]}x{size[1]} window")
    for (x, y, w, h), _ in parsed:
        display.request_image(window, x, y, w, h)
    return [reply(display.read_image(x, y, w, h)) for (x, y, w, h), reply in parsed]


def serve(window):
    display = None
    for line in sys.stdin:
        try:
            display = display or Display(os.environ.get("DISPLAY", ""))
            print("\n".join(answers(display, window, line.split())))
        except (XError, ValueError, IndexError) as e:
            print(f"!{e}")
            display = None  # replies may be left unread: start afresh
        print(".", flush=True)


def main(argv):
    if argv and argv[0] == "--serve":
        serve(int(argv[1], 0))
        return
    display = Display(os.environ.get("DISPLAY", ""))
    if argv and argv[0] == "--watch":
        watch(display, int(argv[1], 0), float(argv[2]), argv[3:])
        return
    for answer in answers(display, int(argv[0], 0), argv[1:]):
        print(answer)


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except (XError, ValueError, IndexError) as e:
        print(f"xlook: {e}", file=sys.stderr)
        sys.exit(2)
