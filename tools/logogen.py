#!/usr/bin/env python3
"""logogen.py -- draws the title logo: the ten outlines
data/wiredata/Shapes/logo1/mesh.2d .. logo10/mesh.2d.

    python3 tools/logogen.py [DATA_FOLDER]

The intro draws all ten with their origin at the centre of the screen and y
upwards, so every point here is in pixels from the centre, y up.  Each
outline is closed by the loader and holds at most 49 points.  A letter with a
hole (D, A, O) is one outline that runs round the outside, crosses the
stroke to the hole, runs round the hole the other way and crosses back: the
crossing is drawn twice and reads as a pencil seam.  The same trick draws
the inner lines of the pencil.

The picture: the aircraft, big, climbing out of a puff of exhaust over the
name, and a pencil underneath that has just written it.  The output is the
same on every run (no randomness; integers only).
"""

import math
import os
import sys

MAX_POINTS = 49


# ------------------------------------------------------------------ helpers

def arc(cx, cy, rx, ry, a0, a1, n):
    """n + 1 points on an ellipse from angle a0 to a1 (degrees, both ends)"""
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def transform(pts, dx=0.0, dy=0.0, scale=1.0, rot=0.0, shear=0.0, pivot=(0.0, 0.0)):
    """shear (x += shear * y), then scale and turn (degrees, counter-clockwise
    with y up) about pivot, then move by (dx, dy)"""
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    out = []
    for x, y in pts:
        x = x + shear * y
        x, y = (x - pivot[0]) * scale, (y - pivot[1]) * scale
        x, y = x * c - y * s, x * s + y * c
        out.append((x + pivot[0] * scale + dx, y + pivot[1] * scale + dy))
    return out


def intersect(p1, p2, p3, p4):
    """crossing of the lines p1-p2 and p3-p4"""
    x1, y1 = p1
    x2, y2 = p2
    x3, y3 = p3
    x4, y4 = p4
    d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
    a = x1 * y2 - y1 * x2
    b = x3 * y4 - y3 * x4
    return ((a * (x3 - x4) - (x1 - x2) * b) / d, (a * (y3 - y4) - (y1 - y2) * b) / d)


def at_y(p, q, y):
    """the point of the line p-q at height y"""
    t = (y - p[1]) / (q[1] - p[1])
    return (p[0] + (q[0] - p[0]) * t, y)


# ------------------------------------------------------------------ letters
# Letters stand on y = 0 in a box of the letter's width and H high.

H = 110   # cap height
T = 24    # stroke width


def letter_d(w=88):
    r = w - 40                       # the bowl: centre (40, H/2)
    outer = [(0, 0), (0, H)] + arc(40, H / 2, r, H / 2, 90, -90, 10)
    inner = [(T, T)] + arc(40, H / 2, r - T, H / 2 - T, -90, 90, 8) + [(T, H - T)]
    # out along the bottom to the seam at x = T, up into the hole, round it,
    # back down the seam to the bottom
    return outer + [(T, 0)] + inner + [(T, T), (T, 0)]


def letter_a(w=104, top=22, bar=(24, 42)):
    bl, br = (0, 0), (w, 0)
    tl, tr = ((w - top) / 2, H), ((w + top) / 2, H)
    # inner edges of the legs, T to the inside at the foot
    il0, il1 = (T, 0), (T + tl[0], H)
    ir0, ir1 = (w - T, 0), (w - T - tl[0], H)
    apex = intersect(il0, il1, ir0, ir1)
    lo_l, lo_r = at_y(il0, il1, bar[0]), at_y(ir0, ir1, bar[0])
    hi_l, hi_r = at_y(il0, il1, bar[1]), at_y(ir0, ir1, bar[1])
    seam_lo, seam_hi = (w / 2, bar[0]), (w / 2, bar[1])
    return [bl, tl, tr, br, ir0, lo_r, seam_lo, seam_hi, hi_r, apex, hi_l, seam_hi,
            seam_lo, lo_l, il0]


def letter_v(w=100, foot=26):
    return [(0, H), (T, H), (w / 2, H * 0.27), (w - T, H), (w, H), ((w + foot) / 2, 0),
            ((w - foot) / 2, 0)]


def letter_o(w=100):
    cx, cy = w / 2, H / 2
    outer = arc(cx, cy, w / 2, H / 2, -90, 270, 20)          # 21 points, both ends
    inner = arc(cx, cy, w / 2 - T, H / 2 - T * 0.95, 270, -90, 16)
    return outer + inner                                      # inner end -> outer start: seam


def letter_z(w=88):
    t = T * 0.85
    return [(0, H), (w, H), (w, H - t), (t * 1.6, t), (w + 3, t), (w + 3, 0), (0, 0), (0, t),
            (w - t * 1.6, H - t), (2, H - t)]


# ------------------------------------------------------------------ pictures

# the aircraft's outline as shipped (x forward, y down), from
# wiredata/ships/capsule/mesh.2d
CAPSULE = [(13, 0), (10, -2), (6, -3), (4, -6), (0, -6), (-2, -3), (-8, -3), (-11, -9),
           (-13, -9), (-13, 2), (-8, 3), (-4, 3), (-5, 5), (3, 5), (4, 3), (10, 2)]


def aircraft():
    up = [(x, -y) for x, y in CAPSULE]          # y up for the inverted drawing
    return transform(up, dx=40, dy=150, scale=8.0, rot=14)


def puff():
    """a cloud of exhaust behind the tail: five bumps round a long oval"""
    bumps = [(-50, 0, 30, 24), (-18, 14, 30, 26), (16, 10, 28, 24), (42, -4, 24, 20),
             (6, -14, 32, 20)]
    pts = []
    # walk round the cloud counter-clockwise from the left end, along the
    # bottom: of each bump the part of its ellipse that faces out
    order = [0, 4, 3, 2, 1]
    spans = [(150, 300), (215, 330), (260, 420), (10, 120), (60, 170)]
    for k, i in enumerate(order):
        bx, by, rx, ry = bumps[i]
        a0, a1 = spans[k]
        pts += arc(bx, by, rx, ry, a0, a1, 6)[:-1]
    return transform(pts, dx=-128, dy=102, rot=14)


def pencil():
    """a pencil lying under the name, tip to the right: eraser, metal band with
    two rings, a painted body with a facet line, the sharpened wood with its
    scalloped paint edge, and the lead"""
    h = 19                                   # half height of the body
    band0, band1 = 34, 64                    # the metal band
    cone0, lead, tip = 430, 505, 540         # paint edge, lead edge, tip
    pts = arc(16, 0, 16, h, 270, 90, 6)      # the eraser's round end, bottom to top
    # top of the band, with two rings drawn down and back up
    pts += [(band0, h), (band0, h + 3), (44, h + 3), (44, -h - 3), (44, h + 3), (54, h + 3),
            (54, -h - 3), (54, h + 3), (band1, h + 3), (band1, h)]
    # the facet line along the body, out and back
    pts += [(band1, 6), (cone0, 6), (band1, 6), (band1, h)]
    # top of the body, the wood to the lead, the tip, back along the wood
    pts += [(cone0, h), (lead, 5), (tip, 0), (lead, -5), (lead, 5), (lead, -5), (cone0, -h)]
    # the scalloped paint edge, up and back down
    scallop = [(437, -13), (431, -6), (438, 0), (431, 6), (437, 13), (cone0, h)]
    pts += scallop + list(reversed(scallop))[1:] + [(cone0, -h)]
    # the bottom of the body and of the band, back to the eraser
    pts += [(band1, -h), (band1, -h - 3), (band0, -h - 3), (band0, -h)]
    return transform(pts, dx=-255, dy=-178, rot=3)


def name():
    shapes = []
    spec = [(letter_d, 88, -3.0, 2), (letter_a, 104, 2.5, -3), (letter_v, 100, -2.0, 4),
            (letter_o, 100, 3.0, -1), (letter_v, 100, -1.5, 3), (letter_a, 104, 2.0, -2),
            (letter_z, 88, -2.5, 1)]
    gap = 14
    total = sum(w for _, w, _, _ in spec) + gap * (len(spec) - 1)
    x = -total / 2 - 6
    for make, w, rot, lift in spec:
        pts = make(w)
        shapes.append(transform(pts, dx=x, dy=-58 + lift, rot=rot, shear=0.12,
                                pivot=(w / 2, H / 2)))
        x += w + gap
    return shapes


# ------------------------------------------------------------------ output

NAMES = ["the aircraft, climbing", "its puff of exhaust", "the pencil that wrote the name",
         "letter D", "letter A", "letter V", "letter O", "letter V", "letter A", "letter Z"]


def write(folder, index, what, pts):
    pts = [(int(round(x)), int(round(y))) for x, y in pts]
    # drop repeats of the point before (a zero-length edge draws nothing)
    clean = [pts[0]]
    for p in pts[1:]:
        if p != clean[-1]:
            clean.append(p)
    if clean[-1] == clean[0]:
        clean.pop()
    if len(clean) > MAX_POINTS:
        sys.exit("logo%d: %d points, at most %d" % (index, len(clean), MAX_POINTS))
    for x, y in clean:
        if abs(x) > 450 or abs(y) > 250:
            sys.exit("logo%d: point (%d, %d) outside the logo's box" % (index, x, y))
    path = os.path.join(folder, "logo%d" % index)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, "mesh.2d"), "w", newline="\n") as f:
        f.write("// logo%d -- %s: part of the title logo.\n" % (index, what))
        f.write("// Made by tools/logogen.py; change that and run it again.\n")
        f.write("// Pixels from the centre of the screen, y upwards; the outline is\n")
        f.write("// closed back to point 0.\n")
        f.write("%d\n" % len(clean))
        for x, y in clean:
            f.write("%d\n%d\n" % (x, y))


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data")
    folder = os.path.join(data, "wiredata", "Shapes")
    shapes = [aircraft(), puff(), pencil()] + name()
    for i, pts in enumerate(shapes):
        write(folder, i + 1, NAMES[i], pts)


if __name__ == "__main__":
    main()
