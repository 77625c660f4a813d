#!/usr/bin/env python3
"""Draws the UI sprites as PNG files (no third-party modules; the same bytes on every run).

Everything is white or grey on transparency, to be tinted by the widget's colour: the greys
become darker shades of the tint (a button's lip, a coin's rim). Shapes are signed distance
functions; pixels on an edge are supersampled 4x4, so edges are smooth.

    tools/art/ui_sprites.py [OUT_DIR] [--sheet SHEET.png]

OUT_DIR defaults to resources/UI; --sheet also writes a contact sheet of every sprite, plain
and tinted, for a look at them (not a game resource).

Nine-slice borders (left, bottom, right, top, in sprite pixels) of the stretchable sprites;
the game's UI theme repeats them:
    Button        40, 48, 40, 40   rounded face over a darker lip
    Panel         40, 40, 40, 40   rounded rectangle
    PanelOutline  40, 40, 40, 40   its 6-pixel outline (draw without the middle)
    Pill          32, 31, 32, 31   fully rounded ends, 128 x 64
    Shadow        60, 60, 60, 60   soft rounded shade, to tint black under a panel
Stars (320 x 64, five stars in a row) and Ring (a thin circle) are drawn whole or filled, never
sliced.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SUPERSAMPLE = 4


def png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


# Signed distances in pixels: negative inside. Every function and combination below changes by
# at most one per pixel moved, which is what lets the renderer skip pixels far from an edge.

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rbox(cx, cy, hw, hh, r):
    """A box of half-size hw x hh with corners rounded to radius r."""
    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return f


def capsule(ax, ay, bx, by, r):
    """A stroke of radius r from a to b, with round ends."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def f(x, y):
        px, py = x - ax, y - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / length2))
        return math.hypot(px - dx * t, py - dy * t) - r
    return f


def polygon(points):
    """A simple polygon (any winding)."""
    n = len(points)

    def f(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -d if inside else d
    return f


def star(cx, cy, outer, inner, points=5):
    pts = []
    for k in range(points * 2):
        a = -math.pi / 2 + k * math.pi / points
        r = outer if k % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def wedge(cx, cy, angle, half):
    """The points seen from (cx, cy) within `half` radians of the direction `angle`."""
    n1 = (-math.sin(angle + half), math.cos(angle + half))
    n2 = (math.sin(angle - half), -math.cos(angle - half))
    return lambda x, y: max((x - cx) * n1[0] + (y - cy) * n1[1], (x - cx) * n2[0] + (y - cy) * n2[1])


def below(y0):
    """The half-plane under the line y = y0 (rows count down)."""
    return lambda x, y: y0 - y


def above(y0):
    return lambda x, y: y - y0


def grow(f, r):
    """Pushes the outline out by r: rounds the convex corners of what it grows."""
    return lambda x, y: f(x, y) - r


def outline(f, width):
    """A band of the given width just inside the outline."""
    return lambda x, y: abs(f(x, y) + width / 2) - width / 2


def union(*fs):
    return lambda x, y: min(g(x, y) for g in fs)


def intersect(*fs):
    return lambda x, y: max(g(x, y) for g in fs)


def subtract(f, g):
    return lambda x, y: max(f(x, y), -g(x, y))


def rotated(f, cx, cy, angle):
    c, s = math.cos(-angle), math.sin(-angle)
    return lambda x, y: f(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c)


def mirrored(f, width):
    return lambda x, y: f(width - x, y)


# Rendering: a sprite is a list of layers, each (shape, grey) painted in order, or (shape, None)
# to erase what lies below. A sample takes the grey of the last layer that covers it.

def render(width, height, layers):
    px = bytearray(width * height * 4)
    steps = [(i + 0.5) / SUPERSAMPLE for i in range(SUPERSAMPLE)]
    for y in range(height):
        for x in range(width):
            cx, cy = x + 0.5, y + 0.5
            ds = [f(cx, cy) for f, _ in layers]
            if all(abs(d) > 1.0 for d in ds):
                samples = [resolve(ds, layers)]
            else:
                samples = [resolve([f(x + sx, y + sy) for f, _ in layers], layers)
                           for sy in steps for sx in steps]
            covered = [g for g in samples if g is not None]
            alpha = len(covered) / len(samples)
            grey = sum(covered) / len(covered) if covered else 1.0
            i = (y * width + x) * 4
            v = round(grey * 255)
            px[i:i + 4] = bytes((v, v, v, round(alpha * 255)))
    return px


def resolve(ds, layers):
    grey = None
    for d, (_, g) in zip(ds, layers):
        if d < 0:
            grey = g
    return grey


def soft(width, height, shape, falloff):
    """White whose opacity fades out past the shape's edge over `falloff` pixels."""
    px = bytearray(width * height * 4)
    for y in range(height):
        for x in range(width):
            d = shape(x + 0.5, y + 0.5)
            t = max(0.0, d) / falloff
            alpha = 0.0 if t >= 1 else (1 - t * t) ** 2
            i = (y * width + x) * 4
            px[i:i + 4] = bytes((255, 255, 255, round(alpha * 255)))
    return px


# The sprites. Shapes keep a 2-pixel margin to the image's edge for their smooth rim.

def button():
    lip = rbox(64, 64, 62, 62, 34)
    face = rbox(64, 60, 62, 58, 34)
    return 128, 128, [(lip, 0.72), (face, 1.0)]


def panel():
    return 128, 128, [(rbox(64, 64, 62, 62, 30), 1.0)]


def panel_outline():
    return 128, 128, [(outline(rbox(64, 64, 62, 62, 30), 6), 1.0)]


def pill():
    return 128, 64, [(rbox(64, 32, 62, 30, 30), 1.0)]


def stars():
    """Five stars in a row: a rating bar, drawn as a fraction of its width."""
    row = union(*(grow(star(32 + 64 * k, 35, 27, 11.5), 2) for k in range(5)))
    return 320, 64, [(row, 1.0)]


def ring():
    """A thin circle, drawn as a fraction of its turn: a countdown or a progress ring."""
    return 128, 128, [(outline(circle(64, 64, 62), 10), 1.0)]


def disc():
    return 128, 128, [(circle(64, 64, 62), 1.0)]


def knob():
    return 128, 128, [(circle(64, 64, 60), 0.78), (circle(64, 64, 50), 1.0)]


def pause():
    return [(union(rbox(44, 64, 13, 40, 6), rbox(84, 64, 13, 40, 6)), 1.0)]


def play():
    return [(grow(polygon([(44, 30), (44, 98), (100, 64)]), 7), 1.0)]


def gear():
    teeth = [rotated(rbox(64, 20, 10, 12, 3), 64, 64, k * math.pi / 4) for k in range(8)]
    body = union(circle(64, 64, 38), *teeth)
    return [(subtract(body, circle(64, 64, 16)), 1.0)]


def arrow_left():
    return [(union(capsule(80, 24, 42, 64, 11), capsule(42, 64, 80, 104, 11)), 1.0)]


def arrow_right():
    return [(mirrored(arrow_left()[0][0], 128), 1.0)]


def star_icon():
    return [(grow(star(64, 68, 52, 22), 4), 1.0)]


def share():
    a, b, c = (88, 30), (38, 64), (88, 98)
    lines = union(capsule(*a, *b, 5), capsule(*b, *c, 5))
    return [(union(lines, circle(*a, 16), circle(*b, 16), circle(*c, 16)), 1.0)]


def lock():
    shackle = intersect(outline(capsule(64, 40, 64, 60, 27), 11), above(64))
    body = rbox(64, 86, 40, 30, 9)
    keyhole = union(circle(64, 80, 9), grow(polygon([(60, 84), (68, 84), (71, 100), (57, 100)]), 1))
    return [(shackle, 1.0), (body, 1.0), (keyhole, None)]


def coin():
    return [(circle(64, 64, 58), 1.0),
            (outline(circle(64, 64, 48), 5), 0.72),
            (grow(star(64, 67, 27, 11.5), 2), 0.72)]


def close():
    return [(union(capsule(36, 36, 92, 92, 11), capsule(92, 36, 36, 92, 11)), 1.0)]


def speaker():
    box = rbox(30, 64, 14, 17, 4)
    cone = grow(polygon([(34, 48), (60, 24), (60, 104), (34, 80)]), 3)
    return union(box, cone)


def sound_on():
    waves = [grow(intersect(outline(circle(62, 64, r), 7), wedge(62, 64, 0, 0.72)), 3.5) for r in (28, 50)]
    return [(union(speaker(), *waves), 1.0)]


def sound_off():
    cross = union(capsule(80, 50, 106, 78, 9), capsule(106, 50, 80, 78, 9))
    return [(union(speaker(), cross), 1.0)]


def check():
    return [(union(capsule(28, 66, 52, 90, 11), capsule(52, 90, 100, 38, 11)), 1.0)]


def home():
    roof = grow(polygon([(64, 20), (110, 60), (18, 60)]), 5)
    body = rbox(64, 84, 32, 28, 5)
    door = rbox(64, 102, 10, 16, 4)
    return [(union(roof, body), 1.0), (door, None)]


def restart():
    ring = outline(circle(64, 68, 40), 12)
    gap = wedge(64, 68, -math.pi / 2 + 0.55, 0.55)
    head = grow(polygon([(60, 19), (60, 49), (86, 34)]), 3)
    return [(union(subtract(ring, gap), head), 1.0)]


SHAPES = {
    "Button": button,
    "Panel": panel,
    "PanelOutline": panel_outline,
    "Pill": pill,
    "Stars": stars,
    "Ring": ring,
    "Circle": disc,
    "Knob": knob,
}
ICONS = {
    "Pause": pause,
    "Play": play,
    "Gear": gear,
    "ArrowLeft": arrow_left,
    "ArrowRight": arrow_right,
    "Star": star_icon,
    "Share": share,
    "Lock": lock,
    "Coin": coin,
    "Close": close,
    "SoundOn": sound_on,
    "SoundOff": sound_off,
    "Check": check,
    "Home": home,
    "Restart": restart,
}


def sprites():
    """Every sprite as (relative path, width, height, RGBA bytes)."""
    out = []
    for name, make in SHAPES.items():
        w, h, layers = make()
        out.append((f"{name}.png", w, h, render(w, h, layers)))
    out.append(("Shadow.png", 128, 128, soft(128, 128, rbox(64, 64, 36, 36, 22), 26)))
    for name, make in ICONS.items():
        out.append((f"Icons/{name}.png", 128, 128, render(128, 128, make())))
    return out


def contact_sheet(path, items):
    """Each sprite white on dark, then tinted on light, in a grid of 144-pixel cells."""
    tints = [(255, 196, 64), (90, 200, 250), (255, 110, 90), (120, 220, 120), (190, 140, 255)]
    cols, cell = 6, 144
    rows = (len(items) + cols - 1) // cols
    width, height = cols * cell * 2, rows * cell
    px = bytearray(width * height * 4)
    for y in range(height):
        for x in range(width):
            g = 34 if x < width // 2 else 226
            px[(y * width + x) * 4:(y * width + x) * 4 + 4] = bytes((g, g, g + 8, 255))
    for k, (_, w, h, rgba) in enumerate(items):
        for half, tint in ((0, (255, 255, 255)), (1, tints[k % len(tints)])):
            ox = half * width // 2 + (k % cols) * cell + (cell - w) // 2
            oy = (k // cols) * cell + (cell - h) // 2
            for y in range(h):
                for x in range(w):
                    s = (y * w + x) * 4
                    a = rgba[s + 3] / 255
                    d = ((oy + y) * width + ox + x) * 4
                    for c in range(3):
                        src = rgba[s + c] * tint[c] / 255
                        px[d + c] = round(src * a + px[d + c] * (1 - a))
    png(path, width, height, px)


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    sheet = None
    if "--sheet" in argv:
        sheet = argv[argv.index("--sheet") + 1]
        args.remove(sheet)
    out = Path(args[0] if args else "resources/UI")
    items = sprites()
    for rel, w, h, rgba in items:
        png(out / rel, w, h, rgba)
    if sheet:
        contact_sheet(sheet, items)


if __name__ == "__main__":
    main(sys.argv[1:])
