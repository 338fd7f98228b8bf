# Reads raw 8-bit grey screenshots and answers questions about them.
#   shot.py stats FILE W H           white share and the darkest band
#   shot.py band FILE W H Y0 Y1      columns holding a dark pixel in rows Y0..Y1
#   shot.py diff A B W H Y0 Y1       pixels that differ between A and B in rows Y0..Y1
#   shot.py count FILE W H X0 Y0 X1 Y1   dark pixels inside the rectangle
import sys

def load(path, w, h):
    data = open(path, 'rb').read()
    assert len(data) == w * h, (len(data), w, h)
    return data

def dark_columns(data, w, y0, y1, limit=128):
    cols = set()
    for y in range(y0, y1 + 1):
        row = data[y * w:(y + 1) * w]
        for x, v in enumerate(row):
            if v < limit:
                cols.add(x)
    return len(cols)

cmd = sys.argv[1]
if cmd == 'stats':
    w, h = int(sys.argv[3]), int(sys.argv[4])
    d = load(sys.argv[2], w, h)
    print('%.4f' % (sum(1 for v in d if v > 240) / float(w * h)))
elif cmd == 'band':
    w, h = int(sys.argv[3]), int(sys.argv[4])
    d = load(sys.argv[2], w, h)
    print(dark_columns(d, w, int(sys.argv[5]), int(sys.argv[6])))
elif cmd == 'diff':
    w, h = int(sys.argv[4]), int(sys.argv[5])
    a, b = load(sys.argv[2], w, h), load(sys.argv[3], w, h)
    y0, y1 = int(sys.argv[6]), int(sys.argv[7])
    print(sum(1 for i in range(y0 * w, (y1 + 1) * w) if a[i] != b[i]))
elif cmd == 'count':
    w, h = int(sys.argv[3]), int(sys.argv[4])
    d = load(sys.argv[2], w, h)
    x0, y0, x1, y1 = (int(v) for v in sys.argv[5:9])
    print(sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if d[y * w + x] < 128))
