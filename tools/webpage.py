#!/usr/bin/env python3
"""Makes the one-file page: the shell with the program's script, its
WebAssembly, its button pictures and its icon put in, so that the page
fetches nothing. The WebAssembly goes in deflated and then in base64: that
is a third of the bytes of base64 alone, gzipped or not, and the browser
inflates it natively in about a millisecond. With --best it and the
pictures are deflated by zopfli, 6 % fewer bytes than zlib's best for a
second of the build."""

import argparse
import base64
import json
import re
import pathlib
import struct
import subprocess
import tempfile
import zlib


def png(width, height, rgba, best=False):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    rows = b"".join(b"\0" + rgba[y * width * 4:(y + 1) * width * 4] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zopfli(rows, "--zlib") if best else zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def bmp_to_png(data, best=False):
    """A 24-bit bitmap as PNG; its bottom-left pixel's colour is transparent."""
    if data[:2] != b"BM":
        raise SystemExit("not a bitmap")
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24:
        raise SystemExit(f"a {bits}-bit bitmap; the glyphs are 24-bit")
    stride = (width * 3 + 3) & ~3
    bottom_up = height > 0
    height = abs(height)
    key = data[offset + (0 if bottom_up else (height - 1) * stride):][:3]
    out = bytearray()
    for y in range(height):
        row = offset + ((height - 1 - y) if bottom_up else y) * stride
        for x in range(width):
            b, g, r = data[row + x * 3:row + x * 3 + 3]
            out += bytes((r, g, b, 0 if bytes((b, g, r)) == key else 255))
    return png(width, height, bytes(out), best)


def zopfli(data, form):
    # zopfli reads files only, not a pipe.
    with tempfile.NamedTemporaryFile() as file:
        file.write(data)
        file.flush()
        return subprocess.run(["zopfli", form, "-c", file.name], stdout=subprocess.PIPE, check=True).stdout


def deflated(data, best=False):
    if best:
        return zopfli(data, "--deflate")
    packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return packer.compress(data) + packer.flush()


def lean(shell):
    """The shell without its comments and indentation: what a developer
    reads, not what the browser needs. Its own script's comments are whole
    lines; nothing in it spans lines but its statements."""
    shell = re.sub(r"<!--.*?-->\n?", "", shell, flags=re.S)
    shell = re.sub(r"/\*.*?\*/\n?", "", shell, flags=re.S)
    lines = (line.strip() for line in shell.split("\n"))
    return "\n".join(line for line in lines if line and not line.startswith("//"))


def address(kind, data):
    return f"data:{kind};base64," + base64.b64encode(data).decode()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--shell", required=True)
    parser.add_argument("--script", required=True, help="the program's script; its .wasm beside it")
    parser.add_argument("--res", required=True, help="the res/ folder")
    parser.add_argument("--title", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--best", action="store_true", help="deflate the WebAssembly and the pictures with zopfli")
    args = parser.parse_args()

    res = pathlib.Path(args.res)
    pictures = {}
    for name in ("start", "next", "stop", "auto", "pause"):
        pictures[name] = [address("image/png", bmp_to_png((res / "glyphs" / f"{name}{size}.bmp").read_bytes(), args.best))
                          for size in ("", "@2x")]
    icon = address("image/png", (res / "icons" / "icon-48.png").read_bytes())
    script = pathlib.Path(args.script).read_text(encoding="utf-8")
    wasm = base64.b64encode(deflated(pathlib.Path(args.script).with_suffix(".wasm").read_bytes(), args.best)).decode()
    # Nothing in the script may end the element it stands in.
    script = script.replace("</script", "<\\/script")
    page = lean(pathlib.Path(args.shell).read_text(encoding="utf-8"))
    page = (page.replace("@TITLE@", args.title).replace("@ICON@", icon)
            .replace("@PICTURES@", json.dumps(pictures, separators=(",", ":"))).replace("@WASM@", wasm))
    page = page.replace("@SCRIPT@", script)
    pathlib.Path(args.output).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
