#!/usr/bin/env bash
# The map maker's work is never lost.  A map file that cannot be read is
# named under the map until Enter hides it, long after the title screens,
# and S asks before it writes over the file.  Enemies whose type folder is
# missing or whose name the map cut to 8 letters keep their names through
# loading and saving, without a message box.
set -u
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/editor_common.bash"

start_xvfb
make_data
make_message_log
export PATH="$WORK/bin:$PATH" # a message box would be noted in $WORK/messages
MAP="$WORK/data/map.zkm"

question_shown() { ink_over 1000 400 280 792 560 "$1"; }
question_gone() { ink_under 20 400 280 792 560 "$1"; }
# the notice above the status line
notice_shown() { ink_over 300 5 640 700 705 "$1"; }
notice_gone() { ink_under 20 5 640 700 705 "$1"; }
# still there three seconds after the editor showed itself
notice_stays() { [ $((SECONDS - SHOWN_AT)) -ge 3 ] && notice_shown "$1"; }

# run 1: a damaged map
printf 'this is no map' >"$MAP"
start_editor "$WORK/data" --window
skip_intro
SHOWN_AT=$SECONDS
wait_shot "the unreadable map is not named under the map after 3 s" notice_stays
key_until s "S over the unreadable map did not ask" question_shown
[ "$(cat "$MAP")" = "this is no map" ] || fail "S wrote over the unreadable map before the answer"
key_until Escape "Escape did not go back" question_gone
[ "$(cat "$MAP")" = "this is no map" ] || fail "going back wrote over the unreadable map"
key_until Return "Enter did not hide the notice" notice_gone
key_until s "S did not ask again" question_shown
key_until_true s "S in the question did not save" map_is "$MAP" end "" 261120
xdotool keydown Escape
wait_editor_exit
xdotool keyup Escape

# run 2: enemies of types the editor cannot place: "artiller" (a name the
# map cut to 8 letters) and "ghost" (no folder); "tank" is shipped
python3 - "$MAP" <<'PY'
import struct, sys, zlib
end = 261120
img = bytearray(struct.pack('<i', end))
img += struct.pack('<hh', 600, 0) * (end + 1024)
enemies = [(3, 300.0, b'tank', 0), (5, 500.0, b'artiller', 1), (9, 700.0, b'ghost', 0)]
img += struct.pack('<i', len(enemies))
for slot, x, name, target in enemies:
    img += struct.pack('<id', slot, x) + name.ljust(8, b'\0')
    img += struct.pack('<dii', x + 100, 0, 0) + struct.pack('<dii', -1.0, 0, 0) * 9
    img += bytes([target])
img += struct.pack('<dddd', 100.0, 300.0, end - 200.0, 300.0)
img += struct.pack('<i', 0)
open(sys.argv[1], 'wb').write(zlib.compress(bytes(img), -1))
PY
start_editor "$WORK/data" --window
skip_intro
# each enemy stands where the map puts it: the unknown ones by name
wait_shot "the enemies are not shown" ink_over 30 470 560 530 594
rm "$MAP"
# the checks list the two enemies of no known type first (a box over the
# map: its first problem's line and its "Save anyway" button), and Enter
# saves anyway
list_up() { ink_over 100 130 130 700 152 "$1" && ink_over 100 300 490 720 525 "$1"; }
key_until s "S listed no problem for the unknown types" list_up
key_until_true Return "Enter after the checks' list did not write the map" test -s "$MAP"
map_is "$MAP" nmes "" "3:tank:300:0 5:artiller:500:1 9:ghost:700:0" ||
    fail "enemies saved: $(map_field "$MAP" nmes)"
xdotool keydown Escape
wait_editor_exit
xdotool keyup Escape
[ ! -s "$WORK/messages" ] || fail "message boxes: $(tr '\n' '|' <"$WORK/messages")"
echo "kept ok: the unreadable map was named and asked about; unknown types saved by name"
