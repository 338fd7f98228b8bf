#!/usr/bin/env bash
# parbuild from the command line: a winning replay gives its mission folder
# a par.txt with the replay's frames and the CRC-32 of its map; a replay of
# another map is said and its par written all the same; a damaged replay,
# a missing map and a wrong command line are refused.  The shipped
# missions' pars, written by the build, hold their replays' frames.
#
#   tests/tools/parbuild.sh BUILD_DIR SOURCE_DIR
set -u

BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
PARBUILD="$BUILD_DIR/parbuild"
WORK=$(mktemp -d "$BUILD_DIR/parbuild-work.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
FAILED=0
fail() {
    echo "FAIL: $*" >&2
    FAILED=1
}

# the frames and the map CRC-32 of a replay, read from its bytes (either
# version)
replay_facts() {
    python3 - "$1" <<'PY'
import struct, sys
d = open(sys.argv[1], 'rb').read()
version = struct.unpack_from('<I', d, 4)[0]
n = struct.unpack_from('<H', d, 8)[0]
crc = struct.unpack_from('<I', d, 10 + n)[0]
# from version 2 the two weapon prices (f64 each) stand before the frames
frames = struct.unpack_from('<I', d, 10 + n + 20 + (16 if version >= 2 else 0))[0]
print('%08x %d' % (crc, frames))
PY
}

crc_of() {
    python3 -c "import sys, zlib; print('%08x' % zlib.crc32(open(sys.argv[1], 'rb').read()))" "$1"
}

mkdir -p "$WORK/data/Maps/Doodle"
cp "$SOURCE_DIR/data/Maps/Doodle/map.zkm" "$WORK/data/Maps/Doodle/"
REPLAY="$SOURCE_DIR/tests/replays/Maps-Doodle.dkr"
read -r crc frames < <(replay_facts "$REPLAY")
[ "$frames" -gt 100 ] || fail "the Doodle replay reads $frames frames"

"$PARBUILD" "$REPLAY" "$WORK/data" 2>"$WORK/err" || fail "parbuild refused the Doodle replay: $(cat "$WORK/err")"
[ -s "$WORK/err" ] && fail "parbuild said something of a good replay: $(cat "$WORK/err")"
par="$WORK/data/Maps/Doodle/par.txt"
[ "$(grep -v '^//' "$par")" = "davovaz par 1
map $crc
frames $frames" ] || fail "par.txt: $(cat "$par")"
[ "$crc" = "$(crc_of "$WORK/data/Maps/Doodle/map.zkm")" ] || fail "the replay's map is not the shipped map"
ls "$WORK/data/Maps/Doodle" | grep -q tmp && fail "a temporary file was left: $(ls "$WORK/data/Maps/Doodle")"

# another map: said, and the par written with the replay's map
printf 'x' >>"$WORK/data/Maps/Doodle/map.zkm"
rm "$par"
"$PARBUILD" "$REPLAY" "$WORK/data" 2>"$WORK/err" || fail "parbuild failed on a changed map: $(cat "$WORK/err")"
grep -q "was made on another map" "$WORK/err" || fail "a changed map was not said: $(cat "$WORK/err")"
grep -q "^map $crc\$" "$par" || fail "par.txt of a changed map: $(cat "$par")"

# refusals
head -c 40 "$REPLAY" >"$WORK/cut.dkr"
"$PARBUILD" "$WORK/cut.dkr" "$WORK/data" 2>/dev/null
[ $? = 1 ] || fail "a damaged replay was not refused with status 1"
rm "$WORK/data/Maps/Doodle/map.zkm"
"$PARBUILD" "$REPLAY" "$WORK/data" 2>/dev/null
[ $? = 1 ] || fail "a missing map was not refused with status 1"
"$PARBUILD" "$REPLAY" 2>/dev/null
[ $? = 2 ] || fail "a missing argument was not a usage error"

# the build's pars: every shipped mission with a replay, with its frames
count=0
for replay in "$SOURCE_DIR"/tests/replays/*.dkr; do
    name=$(basename "$replay" .dkr)
    folder="$SOURCE_DIR/data/${name//-//}"
    read -r crc frames < <(replay_facts "$replay")
    [ "$(grep -v '^//' "$folder/par.txt" 2>/dev/null)" = "davovaz par 1
map $crc
frames $frames" ] || fail "the build's par of $name: $(cat "$folder/par.txt" 2>&1)"
    count=$((count + 1))
done
[ "$count" -ge 9 ] || fail "only $count shipped replays"

[ "$FAILED" = 0 ] && echo "parbuild ok: the par of Doodle ($frames frames), a changed map said, refusals; the $count shipped pars"
exit "$FAILED"
