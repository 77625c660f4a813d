#!/usr/bin/env python3
"""Draws the four publishing brands' logos as PNG files (no third-party modules)."""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 256
BRANDS = {
    # name: (background, emblem, accent)
    "Ambercrest": ((250, 214, 150), (214, 120, 24), (255, 244, 214)),
    "Silverfen": ((214, 222, 230), (96, 112, 132), (250, 252, 255)),
    "Copperleaf": ((226, 190, 160), (166, 84, 46), (92, 140, 76)),
    "Greymoor": ((168, 172, 176), (60, 64, 70), (210, 214, 220)),
}


def png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def draw(bg, emblem, accent, seed):
    px = bytearray(SIZE * SIZE * 4)
    c = SIZE / 2
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            ang = math.atan2(dy, dx)
            col, a = bg, 255
            if r > c - 2:
                a = 0  # round badge, transparent corners
            elif r > c - 14:
                col = emblem
            else:
                # A crest: a diamond with a ray pattern that differs per brand.
                if abs(dx) + abs(dy) < c * 0.62:
                    rays = 0.5 + 0.5 * math.cos(ang * (3 + seed) + seed)
                    col = accent if rays > 0.55 and r > c * 0.18 else emblem
            i = (y * SIZE + x) * 4
            px[i:i + 4] = bytes((*col, a))
    return px


def main(out):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    for seed, (name, colours) in enumerate(BRANDS.items()):
        png(out / f"{name}.png", SIZE, SIZE, draw(*colours, seed))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/Quillmark/BrandLogo")
