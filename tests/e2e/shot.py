# Reads raw 8-bit grey screenshots and answers questions about them.
# A pixel is dark below grey 128.  Rectangles are inclusive: X0 Y0 X1 Y1.
#   shot.py stats FILE W H           white share of the whole picture
#   shot.py band FILE W H Y0 Y1      columns holding a dark pixel in rows Y0..Y1
#   shot.py diff A B W H Y0 Y1       pixels that differ between A and B in rows Y0..Y1
#   shot.py count FILE W H X0 Y0 X1 Y1    dark pixels inside the rectangle
#   shot.py cols FILE W H X0 Y0 X1 Y1     columns of the rectangle holding a dark pixel
#   shot.py extent FILE W H X0 Y0 X1 Y1   dark pixels, leftmost and rightmost dark
#                                         column of the rectangle (-1 -1 without any)
#   shot.py gap FILE W H X0 Y0 X1 Y1 DEEP the widest run of columns in X0..X1 with
#                                         no dark pixel in rows Y0..Y1: its width,
#                                         its centre column, and the dark pixels
#                                         under it in rows Y1+1..DEEP
#   shot.py page FILE W H            bounding box of the pixels that are not
#                                    black: x y width height (0 0 0 0 without any)
#   shot.py unscale FILE W H X Y PW PH OUT
#                                    the 1024 x 768 page shown scaled at X Y in
#                                    PW x PH, written to OUT: each page pixel read
#                                    at the middle of where the game shows it
#   shot.py fullpage FILE W H OUT    the page's box as "page" finds it, and the
#                                    page read out of it to OUT as "unscale" does
import sys

DARK = bytes(1 if v < 128 else 0 for v in range(256))
WHITE = bytes(1 if v > 240 else 0 for v in range(256))
LIT = bytes(1 if v > 16 else 0 for v in range(256))


def load(path, w, h):
    data = open(path, 'rb').read()
    assert len(data) == w * h, (len(data), w, h)
    return data


def rows(data, w, x0, y0, x1, y1):
    for y in range(y0, y1 + 1):
        yield data[y * w + x0:y * w + x1 + 1]


def dark_cols(data, w, x0, y0, x1, y1):
    """one flag per column of the rectangle: 1 when it holds a dark pixel"""
    flags = bytearray(x1 - x0 + 1)
    for row in rows(data, w, x0, y0, x1, y1):
        for i, v in enumerate(row.translate(DARK)):
            if v:
                flags[i] = 1
    return flags


def dark_count(data, w, x0, y0, x1, y1):
    return sum(row.translate(DARK).count(1) for row in rows(data, w, x0, y0, x1, y1))


def page_box(d, w, h):
    xs, ys = [], []
    for y in range(h):
        row = d[y * w:(y + 1) * w].translate(LIT)
        first = row.find(1)
        if first >= 0:
            ys.append(y)
            xs += [first, row.rfind(1)]
    if not ys:
        return 0, 0, 0, 0
    return min(xs), ys[0], max(xs) - min(xs) + 1, ys[-1] - ys[0] + 1


def unscale(d, w, box, out_path):
    x, y, pw, ph = box
    cols = [x + (2 * c + 1) * pw // 2048 for c in range(1024)]
    out = bytearray()
    for r in range(768):
        at = (y + (2 * r + 1) * ph // 1536) * w
        out += bytes(d[at + c] for c in cols)
    open(out_path, 'wb').write(out)


def ints(args):
    return [int(v) for v in args]


def main(argv):
    cmd = argv[1]
    if cmd == 'diff':
        w, h, y0, y1 = ints(argv[4:8])
        a, b = load(argv[2], w, h), load(argv[3], w, h)
        lo, hi = y0 * w, (y1 + 1) * w
        return sum(1 for i in range(lo, hi) if a[i] != b[i])

    w, h = ints(argv[3:5])
    d = load(argv[2], w, h)
    if cmd == 'unscale':
        unscale(d, w, ints(argv[5:9]), argv[9])
        return 'ok'
    if cmd == 'fullpage':
        box = page_box(d, w, h)
        if box[2] and box[3]:
            unscale(d, w, box, argv[5])
        return '%d %d %d %d' % box
    if cmd == 'stats':
        return '%.4f' % (d.translate(WHITE).count(1) / float(w * h))
    if cmd == 'band':
        y0, y1 = ints(argv[5:7])
        return sum(dark_cols(d, w, 0, y0, w - 1, y1))
    if cmd == 'page':
        return '%d %d %d %d' % page_box(d, w, h)

    x0, y0, x1, y1 = ints(argv[5:9])
    if cmd == 'count':
        return dark_count(d, w, x0, y0, x1, y1)
    if cmd == 'cols':
        return sum(dark_cols(d, w, x0, y0, x1, y1))
    if cmd == 'extent':
        flags = dark_cols(d, w, x0, y0, x1, y1)
        if 1 not in flags:
            return '0 -1 -1'
        return '%d %d %d' % (dark_count(d, w, x0, y0, x1, y1), x0 + flags.index(1),
                             x0 + len(flags) - 1 - flags[::-1].index(1))
    if cmd == 'gap':
        deep = int(argv[9])
        flags = dark_cols(d, w, x0, y0, x1, y1)
        best, start, run_at = 0, x0, None
        for i, f in enumerate(flags + bytearray([1])):
            if not f and run_at is None:
                run_at = i
            elif f and run_at is not None:
                if i - run_at > best:
                    best, start = i - run_at, x0 + run_at
                run_at = None
        if best == 0:
            return '0 -1 0'
        under = dark_count(d, w, start, y1 + 1, start + best - 1, deep)
        return '%d %d %d' % (best, start + best // 2, under)
    raise SystemExit('unknown question: ' + cmd)


if __name__ == '__main__':
    print(main(sys.argv))
