#!/usr/bin/env python3
"""Counts, in a PNG, the pixels of each given colour inside a rectangle.

usage: png_colours.py IMAGE LEFT TOP RIGHT BOTTOM RRGGBB...
Prints one line per colour: "RRGGBB COUNT". Reads 8-bit RGB or RGBA,
non-interlaced PNGs (what a browser's screenshot writes) with the standard
library alone.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG: " + path)
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise SystemExit("unsupported PNG layout %r" % (header,))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + guess) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def main():
    path, box, colours = sys.argv[1], [int(v) for v in sys.argv[2:6]], sys.argv[6:]
    width, height, channels, rows = read_png(path)
    left, top, right, bottom = box[0], box[1], min(box[2], width), min(box[3], height)
    wanted = {bytes.fromhex(c): 0 for c in colours}
    for y in range(top, bottom):
        line = rows[y]
        for x in range(left, right):
            pixel = bytes(line[x * channels:x * channels + 3])
            if pixel in wanted:
                wanted[pixel] += 1
    for colour in colours:
        print(colour, wanted[bytes.fromhex(colour)])


main()
