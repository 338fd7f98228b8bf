#!/usr/bin/env bash
# The game starts on the default map: a cave with a ceiling, and ground
# enemies standing on the ground line of the first screen.
set -u
source "$(dirname "$0")/common.bash"

start_xvfb
make_data
write_config 1 64 3 2
[ -s "$WORK/data/map.zkm" ] || fail "the build made no data/map.zkm"

# enemies of the first screen and the floor row beneath each, from the map
python3 - "$WORK/data/map.zkm" >"$WORK/enemies" <<'PY'
import struct, sys, zlib
img = zlib.decompress(open(sys.argv[1], 'rb').read())
end = struct.unpack_from('<i', img, 0)[0]
ground = lambda x: struct.unpack_from('<h', img, 4 + 4 * x)[0]
ceil = lambda x: struct.unpack_from('<h', img, 6 + 4 * x)[0]
at = 4 + 4 * (end + 1024)
n = struct.unpack_from('<i', img, at)[0]
at += 4
for _ in range(n):
    slot, pos = struct.unpack_from('<id', img, at)
    if 40 <= pos <= 980:
        print(int(pos), ground(int(pos)))
    at += 181
print('ceiling', max(ceil(x) for x in range(1024)))
PY
grep -q . <(grep -v ceiling "$WORK/enemies") || fail "the default map has no enemy on its first screen"

ceiling=$(awk '/ceiling/ {print $2}' "$WORK/enemies")
[ "$ceiling" -gt 0 ] || fail "the default map has no ceiling on its first screen"

start_game

# one picture that shows every enemy of the first screen above its ground
# row, and the ceiling line across the top
missing="" ceiling_cols=0
first_screen_drawn() {
    look || return 1
    missing=""
    local x g ink
    while read -r x g; do
        [ "$x" = ceiling ] && continue
        ink=$(dark_in "$SHOT" $((x - 25)) $((g - 40)) $((x + 25)) $((g - 6)))
        [ "$ink" -gt 25 ] || missing="$missing x $x (row $g): $ink dark pixels;"
    done <"$WORK/enemies"
    ceiling_cols=$(ask band "$SHOT" 0 $((ceiling + 8)))
    [ -z "$missing" ] && [ "$ceiling_cols" -ge 1000 ]
}
wait_for 30 first_screen_drawn || {
    [ -z "$missing" ] || fail "no enemy drawn above the ground at$missing"
    fail "no ceiling line drawn ($ceiling_cols columns)"
}
seen=$(grep -c -v ceiling "$WORK/enemies")
stop_game
echo "default map ok: $seen enemies on the first screen stand on the ground line, ceiling across $ceiling_cols columns"
