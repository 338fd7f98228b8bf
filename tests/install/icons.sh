#!/usr/bin/env bash
# The desktop icons are made by tools/icongen.py from the logo's outlines:
# two runs write the same bytes, and those are the checked-in ones
# (dist/icons).  Every size of the hicolor theme is there for both programs,
# each PNG as large as its folder says, and the scalable ones are SVG.
#
#   tests/install/icons.sh SOURCE_DIR
set -u
SOURCE_DIR=$(cd "$1" && pwd)
WORK=$(mktemp -d /tmp/davovaz-icons.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

python3 "$SOURCE_DIR/tools/icongen.py" "$SOURCE_DIR/data" "$WORK/one" || fail "icongen.py failed"
python3 "$SOURCE_DIR/tools/icongen.py" "$SOURCE_DIR/data" "$WORK/two" || fail "icongen.py failed the second time"
diff -r "$WORK/one" "$WORK/two" >"$WORK/runs.diff" || fail "two runs differ: $(head -3 "$WORK/runs.diff")"
diff -r "$WORK/one" "$SOURCE_DIR/dist/icons" >"$WORK/kept.diff" ||
    fail "dist/icons is not what tools/icongen.py writes (run it again): $(head -3 "$WORK/kept.diff")"

python3 - "$SOURCE_DIR/dist/icons" <<'PY' || exit 1
import os, struct, sys, xml.etree.ElementTree as ET
root = sys.argv[1]
want = set()
for name in ("davovaz", "davovaz-editor"):
    for size in (16, 32, 48, 64, 128, 256):
        want.add("hicolor/%dx%d/apps/%s.png" % (size, size, name))
    want.add("hicolor/scalable/apps/%s.svg" % name)
have = set()
for top, _, files in os.walk(root):
    for f in files:
        have.add(os.path.relpath(os.path.join(top, f), root))
if have != want:
    sys.exit("FAIL: icons missing %s, not wanted %s" % (sorted(want - have), sorted(have - want)))
for rel in sorted(want):
    data = open(os.path.join(root, rel), "rb").read()
    if rel.endswith(".png"):
        size = int(rel.split("/")[1].split("x")[0])
        if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
            sys.exit("FAIL: %s is not a PNG" % rel)
        w, h = struct.unpack(">II", data[16:24])
        if (w, h) != (size, size):
            sys.exit("FAIL: %s is %d x %d" % (rel, w, h))
    else:
        svg = ET.fromstring(data)
        if svg.tag != "{http://www.w3.org/2000/svg}svg" or svg.get("viewBox") != "0 0 256 256":
            sys.exit("FAIL: %s is not a square SVG picture" % rel)
        if len(svg.findall("{http://www.w3.org/2000/svg}path")) < 1:
            sys.exit("FAIL: %s draws no strokes" % rel)
print("icons ok: %d files, the same on two runs and in dist/icons" % len(want))
PY
