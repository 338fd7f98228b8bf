#!/usr/bin/env bash
# The map builder refuses a text event whose drawn box touches the ceiling
# or the ground, naming the source line, and builds one that stands clear;
# a start or goal in the rock names the line that put it there; the shipped
# default level builds.
#
#   tests/tools/mapbuild.sh BUILD_DIR SOURCE_DIR
#
# Every case is a small level: the cave below plus one statement, built with
# the real mapbuild against the shipped data folder into a scratch folder.
set -u

BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
MAPBUILD="$BUILD_DIR/mapbuild"
DATA="$SOURCE_DIR/data"
WORK=$(mktemp -d /tmp/davovaz-mapbuild.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
# the sanitizer build: Allegro's own blocks are not ours to report
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

[ -x "$MAPBUILD" ] || { echo "FAIL: no $MAPBUILD" >&2; exit 1; }

# A flat cave: ceiling at row 100, ground at row 600, except for a block of
# rock hanging down to row 300 over columns 1505..1515 (sheer sides).
CAVE='length 4000
ground linear
point 0 600
ceiling linear
point 0 100
point 1504 100
point 1505 300
point 1515 300
point 1516 100
start 100 350
goal 3000 350'
CASE_LINE=$(($(printf '%s\n' "$CAVE" | wc -l) + 1))

# name | expected exit status | word the message must hold | statement
#
# The edge cases follow from the shipped face and text jitter.  At 20 pixels
# its line box is 22 rows, and a pass of the text moves down and right by up
# to one pixel, so a label at row r covers rows r .. r + 22: against the
# ground at row 600 the last clear row is 577, against the ceiling at row
# 100 the first is 101.  "Narrows ahead: keep it slow" is 312 columns wide
# (ink in all of them); centred on column c it covers c - 156 .. c + 156:
# c = 1348 ends one column short of the block, c = 1672 starts one past it.
# At x 1348.5 the game centres the label on 1348 or 1349 depending on the
# camera, and 1349 reaches the block.
CASES=(
    "in_ceiling        | 1 | ceiling | text 0 700 90 Inside the ceiling"
    "on_ceiling        | 1 | ceiling | text 0 700 100 Top row on the ceiling row"
    "below_ceiling     | 0 |         | text 0 700 101 Top row just below the ceiling"
    "in_ground         | 1 | ground  | text 0 700 590 Inside the ground"
    "on_ground         | 1 | ground  | text 0 700 578 Jitter reaches the ground row"
    "above_ground      | 0 |         | text 0 700 577 Bottom row just above the ground"
    "clear             | 0 |         | text 0 700 300 Well inside the cave"
    "block_through     | 1 | ceiling | text 0 1510 250 Narrows ahead: keep it slow"
    "block_right_clear | 0 |         | text 0 1348 250 Narrows ahead: keep it slow"
    "block_right_half  | 1 | ceiling | text 0 1348.5 250 Narrows ahead: keep it slow"
    "block_right_touch | 1 | ceiling | text 0 1349 250 Narrows ahead: keep it slow"
    "block_left_clear  | 0 |         | text 0 1672 250 Narrows ahead: keep it slow"
    "block_left_touch  | 1 | ceiling | text 0 1671 250 Narrows ahead: keep it slow"
    "under_block       | 0 |         | text 0 1510 301 Narrows ahead: keep it slow"
    "slot_99           | 0 |         | text 99 3500 400 The last slot"
    "start_in_ground   | 1 | start   | start 100 650"
    "goal_in_block     | 1 | goal    | goal 1510 200"
)

failures=0
check() # name expected-status word statement
{
    local name=$1 want=$2 word=$3 statement=$4
    local lvl="$WORK/$name.lvl" out="$WORK/$name.zkm" err="$WORK/$name.err"
    printf '%s\n%s\n' "$CAVE" "$statement" >"$lvl"
    "$MAPBUILD" "$lvl" "$out" "$DATA" >/dev/null 2>"$err"
    local rc=$?
    local msg
    msg=$(cat "$err")
    if [ "$rc" != "$want" ]; then
        echo "FAIL $name: exit status $rc, expected $want${msg:+ ($msg)}" >&2
        failures=$((failures + 1))
        return
    fi
    if [ "$want" = 1 ]; then
        case "$msg" in
            "$lvl:$CASE_LINE: "*"$word"*) ;;
            *)
                echo "FAIL $name: message '$msg' does not name line $CASE_LINE and the $word" >&2
                failures=$((failures + 1))
                return
                ;;
        esac
        [ ! -e "$out" ] || { echo "FAIL $name: a refused level left a map" >&2; failures=$((failures + 1)); return; }
    fi
    echo "ok $name: exit $rc${msg:+: $msg}"
}

for row in "${CASES[@]}"; do
    IFS='|' read -r name want word statement <<<"$row"
    name=$(echo $name)
    want=$(echo $want)
    word=$(echo $word)
    statement=$(echo "$statement" | sed 's/^ *//; s/ *$//')
    check "$name" "$want" "$word" "$statement"
done

# the shipped level
if "$MAPBUILD" "$SOURCE_DIR/tools/levels/default.lvl" "$WORK/default.zkm" "$DATA" >"$WORK/default.out" 2>&1; then
    echo "ok default.lvl: $(cat "$WORK/default.out")"
else
    echo "FAIL default.lvl: $(cat "$WORK/default.out")" >&2
    failures=$((failures + 1))
fi

if [ "$failures" != 0 ]; then
    echo "$failures case(s) failed" >&2
    exit 1
fi
echo "all cases passed"
