#!/usr/bin/env python3
"""Writes the small PNG seed files of the picture decoders' fuzz targets.

Usage: make_png_seeds.py [fuzz/corpus]
Writes the same files into <corpus>/png and <corpus>/freeimage: grey (1 and 8 bit), palette with
and without tRNS, RGB, RGBA, grey+alpha, 16-bit RGBA and grey, and Adam7-interlaced pictures.
Each file is a few hundred bytes at most; they are committed, so this runs only to renew them.
"""

import os
import struct
import sys
import zlib

ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(samples, depth):
    """Packs one row of samples (ints) at the given bit depth, big-endian, MSB first."""
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


def png(width, height, color_type, depth, pixel, interlace=False, palette=None, trns=None):
    """pixel(x, y) gives the tuple of samples of one pixel."""
    channels = CHANNELS[color_type]
    raw = bytearray()
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    for x0, y0, dx, dy in passes:
        xs = list(range(x0, width, dx))
        if not xs:
            continue
        for y in range(y0, height, dy):
            samples = [s for x in xs for s in pixel(x, y)]
            assert all(len(pixel(x, y)) == channels for x in xs)
            raw += b"\x00" + pack_row(samples, depth)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 1 if interlace else 0)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
    if palette:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    out += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    return out


def seeds():
    yield "grey8.png", png(8, 6, 0, 8, lambda x, y: (x * 30 + y,))
    yield "grey1.png", png(16, 4, 0, 1, lambda x, y: ((x + y) % 2,))
    yield "grey16.png", png(5, 5, 0, 16, lambda x, y: (x * 13000 + y * 100,))
    yield "grey_trns.png", png(4, 4, 0, 8, lambda x, y: (0 if x == y else 200,), trns=struct.pack(">H", 0))
    yield "grey_alpha.png", png(6, 3, 4, 8, lambda x, y: (x * 40, y * 100))
    pal = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)]
    yield "palette2.png", png(7, 5, 3, 2, lambda x, y: ((x + y) % 4,), palette=pal)
    yield "palette_trns.png", png(8, 8, 3, 8, lambda x, y: ((x * y) % 4,), palette=pal, trns=bytes([0, 128]))
    yield "rgb8.png", png(6, 4, 2, 8, lambda x, y: (x * 40, y * 60, 0 if x == 0 else 99))
    yield "rgba8.png", png(6, 4, 6, 8, lambda x, y: (x * 40, y * 60, 7, x * 50))
    yield "rgba16.png", png(3, 3, 6, 16, lambda x, y: (x * 20000, y * 30000, 4660, 65535 - x))
    yield "rgb_interlaced.png", png(11, 9, 2, 8, lambda x, y: (x * 20, y * 25, (x ^ y) * 10), interlace=True)
    yield "palette_interlaced.png", png(9, 10, 3, 4, lambda x, y: ((x + 2 * y) % 4,), interlace=True,
                                        palette=pal)
    yield "strip_96x32.png", png(96, 32, 2, 8, lambda x, y: ((x // 32) * 100, 0 if (x % 32) < 2 else 80, y * 4))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "fuzz", "corpus")
    for target in ("png", "freeimage"):
        folder = os.path.join(corpus, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds():
            assert len(data) < 2048, name
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
    print("wrote seeds to", corpus)


if __name__ == "__main__":
    main()
