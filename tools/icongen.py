#!/usr/bin/env python3
"""icongen.py -- draws the desktop icons of the game and the editor from the
title logo's own outlines (data/wiredata/Shapes/logoN/mesh.2d):

    python3 tools/icongen.py [DATA_FOLDER [OUT_FOLDER]]

writes, under OUT_FOLDER (dist/icons of the source tree by default), the
hicolor theme's folders:

    hicolor/SIZExSIZE/apps/davovaz.png, davovaz-editor.png   (16 to 256)
    hicolor/scalable/apps/davovaz.svg, davovaz-editor.svg

The game's icon is the climbing aircraft with its puff of exhaust (logo1 and
logo2; below 48 pixels the aircraft alone, to stay big enough to read), the
editor's the pencil that wrote the name (logo3), laid across the page as a
hand holds it.  Both are pencil strokes on a white page with a
rounded corner: every edge of an outline drawn once firmly and, from 48
pixels up, once more a little off and lighter, as a pencil goes over a line
twice.

The output is the same, byte for byte, on every run: the second strokes move
by a fixed sequence of small integers, every number is rounded before it is
written, and the PNG files are compressed with fixed settings and hold no
time.
"""

import math
import os
import struct
import sys
import zlib

SIZES = [16, 32, 48, 64, 128, 256]
INK = 24            # graphite grey, 0 black .. 255 white
BORDER = 176        # the page's edge
CORNER = 0.14       # the page's corner radius, a share of the size
MARGIN = 0.13       # free paper round the drawing, a share of the size


# ------------------------------------------------------------------ outlines

def read_outline(path):
    """the points of an outline file: the count, then x and y on lines of
    their own; lines that start with // are comments"""
    values = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("//"):
                values.append(float(line.split()[0]))
    n = int(values[0])
    pts = [(values[1 + 2 * i], values[2 + 2 * i]) for i in range(n)]
    if len(pts) != n:
        sys.exit("%s: %d points promised, %d found" % (path, n, len(pts)))
    return pts


def logo(data, index):
    return read_outline(os.path.join(data, "wiredata", "Shapes", "logo%d" % index, "mesh.2d"))


def turned(shapes, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return [[(x * c - y * s, x * s + y * c) for x, y in pts] for pts in shapes]


def fitted(shapes, size):
    """the outlines (y up) moved and scaled into a size x size page (y down),
    centred, with MARGIN of paper round them"""
    xs = [x for pts in shapes for x, _ in pts]
    ys = [y for pts in shapes for _, y in pts]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    room = size * (1 - 2 * MARGIN)
    k = room / max(x1 - x0, y1 - y0)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return [[(size / 2 + (x - cx) * k, size / 2 - (y - cy) * k) for x, y in pts] for pts in shapes]


def edges(shapes):
    """every edge of the closed outlines"""
    out = []
    for pts in shapes:
        for i in range(len(pts)):
            out.append((pts[i], pts[(i + 1) % len(pts)]))
    return out


def second_pass(segs, size):
    """the edges again, each end moved by a small step of a fixed sequence
    (a pencil never goes over its line twice the same way)"""
    seed = 12345
    out = []
    step = size / 256.0 * 3.5
    for (a, b) in segs:
        moved = []
        for p in (a, b):
            jit = []
            for _ in range(2):
                seed = (seed * 1103515245 + 12345) % 2147483648
                jit.append(((seed >> 16) % 9 - 4) / 4.0)     # -1 .. 1 in quarters
            moved.append((p[0] + jit[0] * step, p[1] + jit[1] * step))
        out.append((moved[0], moved[1]))
    return out


def stroke_width(size):
    return 1.2 + size / 80.0


def strokes(shapes, size):
    """(segments, width, darkness) of each pass, on a size x size page"""
    segs = edges(fitted(shapes, size))
    passes = [(segs, stroke_width(size), 1.0)]
    if size >= 48:
        passes.append((second_pass(segs, size), stroke_width(size) * 0.6, 0.45))
    return passes


# ------------------------------------------------------------------ raster

def page_cover(size):
    """how much of each pixel the rounded page covers, and how much of it
    its edge line darkens"""
    r = size * CORNER
    cover = [0.0] * (size * size)
    edge = [0.0] * (size * size)
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            # distance outside the rounded rectangle (negative inside)
            qx = max(abs(px - size / 2) - (size / 2 - r), 0.0)
            qy = max(abs(py - size / 2) - (size / 2 - r), 0.0)
            inner = min(max(abs(px - size / 2) - (size / 2 - r), abs(py - size / 2) - (size / 2 - r)), 0.0)
            d = math.sqrt(qx * qx + qy * qy) + inner - r
            cover[y * size + x] = min(max(0.5 - d, 0.0), 1.0)
            edge[y * size + x] = min(max(1.0 - abs(d + 0.5), 0.0), 1.0)
    return cover, edge


def segment_cover(ink, size, a, b, width):
    """marks in ink (the largest cover wins) the pixels a round-ended stroke
    from a to b covers, with a soft edge of one pixel"""
    half = width / 2
    x0 = max(int(math.floor(min(a[0], b[0]) - half - 1)), 0)
    x1 = min(int(math.ceil(max(a[0], b[0]) + half + 1)), size - 1)
    y0 = max(int(math.floor(min(a[1], b[1]) - half - 1)), 0)
    y1 = min(int(math.ceil(max(a[1], b[1]) + half + 1)), size - 1)
    dx, dy = b[0] - a[0], b[1] - a[1]
    ll = dx * dx + dy * dy
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px, py = x + 0.5, y + 0.5
            t = 0.0 if ll == 0 else min(max(((px - a[0]) * dx + (py - a[1]) * dy) / ll, 0.0), 1.0)
            ex, ey = px - (a[0] + t * dx), py - (a[1] + t * dy)
            c = min(max(half + 0.5 - math.sqrt(ex * ex + ey * ey), 0.0), 1.0)
            i = y * size + x
            if c > ink[i]:
                ink[i] = c


def render(shapes, size):
    """grey and alpha bytes of the icon, row by row"""
    cover, edge = page_cover(size)
    dark = [0.0] * (size * size)          # how much graphite, 0 .. 1
    for segs, width, darkness in strokes(shapes, size):
        ink = [0.0] * (size * size)
        for a, b in segs:
            segment_cover(ink, size, a, b, width)
        for i in range(size * size):
            dark[i] = 1 - (1 - dark[i]) * (1 - ink[i] * darkness)
    rows = bytearray()
    for y in range(size):
        rows.append(0)                    # PNG filter: none
        for x in range(size):
            i = y * size + x
            grey = 255 - edge[i] * (255 - BORDER)
            grey = grey - dark[i] * (grey - INK)
            rows.append(int(round(grey)))
            rows.append(int(round(cover[i] * 255)))
    return bytes(rows)


def png(size, rows):
    """an 8-bit grey and alpha PNG"""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    head = struct.pack(">IIBBBBB", size, size, 8, 4, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


# ------------------------------------------------------------------ vector

def svg(shapes, title):
    size = 256
    r = size * CORNER
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (size, size, size, size),
           '  <title>%s</title>' % title,
           '  <rect x="0.5" y="0.5" width="%d" height="%d" rx="%.2f" fill="#ffffff" stroke="#%02x%02x%02x"/>'
           % (size - 1, size - 1, r - 0.5, BORDER, BORDER, BORDER)]
    for segs, width, darkness in strokes(shapes, size):
        grey = int(round(255 - darkness * (255 - INK)))
        d = " ".join("M%.2f %.2fL%.2f %.2f" % (a[0], a[1], b[0], b[1]) for a, b in segs)
        out.append('  <path d="%s" fill="none" stroke="#%02x%02x%02x" stroke-width="%.2f" '
                   'stroke-linecap="round" stroke-linejoin="round"/>' % (d, grey, grey, grey, width))
    out.append('</svg>')
    return "\n".join(out) + "\n"


# ------------------------------------------------------------------ output

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "dist", "icons")
    aircraft, puff, pencil = logo(data, 1), logo(data, 2), logo(data, 3)
    # (name, title, outlines from 48 pixels up, outlines below)
    icons = [
        ("davovaz", "Davovaz", turned([aircraft, puff], 24), turned([aircraft], 24)),
        ("davovaz-editor", "Davovaz Editor", turned([pencil], 222), turned([pencil], 222)),
    ]
    for name, title, shapes, small in icons:
        for size in SIZES:
            write(os.path.join(out, "hicolor", "%dx%d" % (size, size), "apps", name + ".png"),
                  png(size, render(shapes if size >= 48 else small, size)))
        write(os.path.join(out, "hicolor", "scalable", "apps", name + ".svg"),
              svg(shapes, title).encode("utf-8"))


if __name__ == "__main__":
    main()
