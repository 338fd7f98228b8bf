#!/usr/bin/env bash
# replaycheck from the command line: two runs of one replay print the same
# world checksum at every 100th frame, with and without pixels; the outcome
# asked for decides the exit status; damaged files and a changed map are
# refused with status 3.
#
#   tests/tools/replaycheck.sh BUILD_DIR SOURCE_DIR
set -u

BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
CHECK="$BUILD_DIR/replaycheck"
WORK=$(mktemp -d /tmp/davovaz-replaycheck.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
FAILED=0
fail() {
    echo "FAIL: $*" >&2
    FAILED=1
}

# a scratch data folder: its map may be changed
cp -r "$SOURCE_DIR/data" "$WORK/data"
export DAVOVAZ_DATA="$WORK/data"
REPLAY="$SOURCE_DIR/tests/replays/Maps-Doodle.dkr"

"$CHECK" --sums 100 "$REPLAY" >"$WORK/one" 2>/dev/null || fail "the Doodle replay does not win: $(tail -1 "$WORK/one")"
"$CHECK" --sums 100 "$REPLAY" >"$WORK/two" 2>/dev/null
"$CHECK" --sums 100 --no-draw "$REPLAY" >"$WORK/three" 2>/dev/null
LINES=$(grep -c '^frame ' "$WORK/one")
[ "$LINES" -ge 10 ] || fail "only $LINES checksum lines"
[ "$(sort -u -k4 "$WORK/one" | wc -l)" = "$(wc -l <"$WORK/one")" ] || fail "a checksum repeats: the world did not change"
cmp -s "$WORK/one" "$WORK/two" || fail "two runs differ: $(diff "$WORK/one" "$WORK/two" | head -3)"
cmp -s "$WORK/one" "$WORK/three" || fail "without pixels the run differs: $(diff "$WORK/one" "$WORK/three" | head -3)"

"$CHECK" --expect failed "$REPLAY" >/dev/null 2>&1
[ $? = 1 ] || fail "a won replay passed as failed"
"$CHECK" --expect nonsense "$REPLAY" >/dev/null 2>&1
[ $? = 2 ] || fail "a wrong outcome name was not a usage error"

# damaged: cut short, one byte changed, not a replay at all, missing
head -c 40 "$REPLAY" >"$WORK/cut.dkr"
python3 -c "import sys; d=bytearray(open(sys.argv[1],'rb').read()); d[60]^=4; open(sys.argv[2],'wb').write(d)" "$REPLAY" "$WORK/flip.dkr"
printf 'hello' >"$WORK/junk.dkr"
for f in cut flip junk missing; do
    OUT=$("$CHECK" "$WORK/$f.dkr" 2>&1)
    [ $? = 3 ] || fail "$f: not refused: $OUT"
    case "$OUT" in *"is refused: "*) ;; *) fail "$f: no reason given: $OUT" ;; esac
done

# the map changes under it
printf 'x' >>"$WORK/data/Maps/Doodle/map.zkm"
OUT=$("$CHECK" "$REPLAY" 2>&1)
[ $? = 3 ] || fail "a changed map was not refused: $OUT"
case "$OUT" in *"has changed since the replay was recorded"*) ;; *) fail "changed map: $OUT" ;; esac

[ "$FAILED" = 0 ] && echo "replaycheck ok: $LINES checksums agree"
exit $FAILED
