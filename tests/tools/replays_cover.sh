#!/usr/bin/env bash
# Every shipped mission has a winning replay in tests/replays/ (its folder
# under data/, "/" written "-"); ctest replays each of them (replay_wins_*).
#
#   tests/tools/replays_cover.sh SOURCE_DIR
set -u
SOURCE_DIR=$(cd "$1" && pwd)
cd "$SOURCE_DIR/data" || exit 1
missing=""
count=0
for folder in Maps/*/ Campaigns/*/*/; do
    [ -f "$folder/mission.bri" ] || continue
    count=$((count + 1))
    name=$(echo "${folder%/}" | tr / -)
    [ -f "$SOURCE_DIR/tests/replays/$name.dkr" ] || missing="$missing ${folder%/}"
done
[ "$count" -gt 0 ] || { echo "FAIL: no shipped missions found" >&2; exit 1; }
[ -z "$missing" ] || { echo "FAIL: no winning replay for:$missing (see README: Recording and replays)" >&2; exit 1; }
echo "every one of the $count shipped missions has a winning replay"
