#!/usr/bin/env bash
# mapcheck on small map files written here, each with one fault, and on
# every shipped map: the fault is named and the exit status says so; a
# sound map and every shipped map pass; --png draws a picture of the width
# asked for.
#
#   tests/tools/mapcheck.sh BUILD_DIR SOURCE_DIR
set -u

BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
MAPCHECK="$BUILD_DIR/mapcheck"
WORK=$(mktemp -d /tmp/davovaz-mapcheck.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export DAVOVAZ_DATA="$SOURCE_DIR/data"
FAILED=0
fail() {
    echo "FAIL: $*" >&2
    FAILED=1
}

[ -x "$MAPCHECK" ] || { echo "FAIL: no $MAPCHECK" >&2; exit 1; }

# write_map FILE key=value...: a flat cave 4000 columns long, floor 600,
# ceiling 100, start (100, 350), goal (3000, 350), an objective radar at
# 2000 with one route stop at 2500, and the text "HELLO" at (1000, 300);
# each key=value changes one of them (start_y, text_y, enemy_x, stop_x,
# squeeze: the ceiling comes down to that row over columns 1500..1510;
# type: the enemy's type name, text: the label's text)
write_map() {
    python3 - "$@" <<'PY'
import struct, sys, zlib
path = sys.argv[1]
v = dict(start_y=350, text_y=300, enemy_x=2000, stop_x=2500, squeeze=100, type='radar', text='HELLO')
for kv in sys.argv[2:]:
    k, x = kv.split('=')
    v[k] = x if k in ('type', 'text') else float(x)
end = 4000
img = bytearray(struct.pack('<i', end))
for c in range(end + 1024):
    img += struct.pack('<hh', 600, int(v['squeeze']) if 1500 <= c <= 1510 else 100)
img += struct.pack('<i', 1)
img += struct.pack('<id', 0, v['enemy_x']) + v['type'].encode().ljust(8, b'\0')
img += struct.pack('<dii', v['stop_x'], 10, 0) + struct.pack('<dii', -1.0, 0, 0) * 9
img += b'\1'
img += struct.pack('<dddd', 100, v['start_y'], 3000, 350)
img += struct.pack('<i', 1)
img += struct.pack('<idd', 0, 1000, v['text_y']) + v['text'].encode().ljust(256, b'\0')
open(path, 'wb').write(zlib.compress(bytes(img), -1))
PY
}

# expect NAME STATUS WORDS [key=value...]
expect() {
    local name=$1 status=$2 words=$3
    shift 3
    write_map "$WORK/$name.zkm" "$@"
    local out rc
    out=$("$MAPCHECK" "$WORK/$name.zkm" 2>&1)
    rc=$?
    [ "$rc" = "$status" ] || fail "$name: exit status $rc, expected $status: $out"
    case "$out" in *"$words"*) ;; *) fail "$name: no '$words' in: $out" ;; esac
}

expect sound 0 "sound.zkm: 0 problems"
expect sound_count 0 "enemies 1, objectives 1"
expect sound_gap 0 "narrowest gap 500 rows"
expect label_in_rock 1 'text 0 "HELLO": text box' text_y=90
expect label_on_ground 1 "runs into the ground" text_y=590
expect start_in_ground 1 "start (100, 650) is not inside the open cave" start_y=650
expect enemy_past_end 1 "enemy 0 (radar) at x 5100 is outside the map (0..5023)" enemy_x=5100
expect route_past_end 1 "route stop 0 at x 6000 is outside the map" stop_x=6000
expect narrow 1 "the cave closes to 20 rows at x 1500" squeeze=580
expect buried 1 "reaches into the ceiling" enemy_x=1505 squeeze=590
expect no_such_type 1 "enemy 0 (nosuch), an objective, is of a type that does not exist" type=nosuch
expect placeholder_label 1 'text 0 still reads "TEST"' text=TEST
expect typed_label 0 "typed_label.zkm: 0 problems" text=TESTS

# the game's own word about a type whose outline it refuses stays out of
# the report: on the error output, a line of its own; the report says the
# problem in its own line
cp -r "$SOURCE_DIR/data" "$WORK/data"
mkdir "$WORK/data/wiredata/gnmes/broken"
sed 's/^radar$/broken/' "$SOURCE_DIR/data/wiredata/gnmes/radar/data.nme" >"$WORK/data/wiredata/gnmes/broken/data.nme"
printf -- '-5\n' >"$WORK/data/wiredata/gnmes/broken/mesh.2d"
write_map "$WORK/broken.zkm" type=broken
DAVOVAZ_DATA="$WORK/data" "$MAPCHECK" "$WORK/broken.zkm" >"$WORK/out" 2>"$WORK/err"
[ $? = 1 ] || fail "broken outline: exit status not 1: $(cat "$WORK/out" "$WORK/err")"
grep -qx 'PROBLEM: enemy 0 (broken): the outline of its type (mesh.2d) could not be read' "$WORK/out" ||
    fail "broken outline: not reported: $(cat "$WORK/out")"
bad=$(grep -v -e '^PROBLEM: ' -e '^/.*/broken.zkm: ' -e '^enemies ' -e '^text events ' -e '^narrowest gap ' "$WORK/out")
[ -z "$bad" ] || fail "broken outline: a line of the report not its own: $bad"
grep -qx "mapcheck: the game's loader says: Can't Load Enemy mesh.2d,You should try getting one =P" "$WORK/err" ||
    fail "broken outline: the game's message is not a line of its own on the error output: $(cat "$WORK/err")"

# a file that is not a map
printf 'not a map' >"$WORK/junk.zkm"
"$MAPCHECK" "$WORK/junk.zkm" >/dev/null 2>&1
[ $? = 2 ] || fail "junk: exit status not 2"
"$MAPCHECK" >/dev/null 2>&1
[ $? = 2 ] || fail "no argument: exit status not 2"

# every shipped map passes
for map in "$SOURCE_DIR"/data/map.zkm "$SOURCE_DIR"/data/Maps/*/map.zkm "$SOURCE_DIR"/data/Campaigns/*/*/map.zkm; do
    out=$("$MAPCHECK" "$map" 2>&1) || fail "shipped map $map: $out"
done

# the picture: a PNG of the width asked for
"$MAPCHECK" --png "$WORK/sound.png" 800 "$WORK/sound.zkm" >/dev/null 2>&1 || fail "--png did not pass"
python3 - "$WORK/sound.png" <<'PY' || fail "--png: not an 800 pixel wide PNG"
import struct, sys
d = open(sys.argv[1], 'rb').read()
assert d[:8] == b'\x89PNG\r\n\x1a\n' and d[12:16] == b'IHDR'
w, h = struct.unpack('>II', d[16:24])
assert w == 800 and h > 50, (w, h)
PY
"$MAPCHECK" --png "$WORK/small.png" 4 "$WORK/sound.zkm" >/dev/null 2>&1
[ $? = 2 ] || fail "--png 4 pixels wide was not refused"

[ "$FAILED" = 0 ] && echo "mapcheck ok"
exit $FAILED
