#!/usr/bin/env bash
# A mission recorded in the window (game --record), played back in the
# window (game --replay) and headless (replaycheck): the same outcome and
# the same frame count each time.  Then the mission's map changes and both
# refuse the replay.
set -u
source "$(dirname "$0")/common.bash"

start_xvfb
make_data
write_config 1 64 3 2

# a flat cave, the aircraft high above the floor, a radar left standing:
# the fall wrecks it, with an objective left
FALL="$WORK/data/Maps/Fall"
mkdir -p "$FALL"
write_fall() {
    python3 - "$FALL/map.zkm" "$1" <<'PY'
import struct, sys, zlib
path, start_x = sys.argv[1], float(sys.argv[2])
end = 20000
img = bytearray(struct.pack('<i', end))
img += struct.pack('<hh', 700, 0) * (end + 1024)
img += struct.pack('<i', 1)
img += struct.pack('<id', 0, 5000.0) + b'radar'.ljust(8, b'\0')
img += struct.pack('<dii', -1.0, 0, 0) * 10
img += b'\1'
img += struct.pack('<dddd', start_x, 20.0, 15000.0, 300.0)
img += struct.pack('<i', 0)
open(path, 'wb').write(zlib.compress(bytes(img), -1))
PY
}
write_fall 300
printf '// the fall\nA LONG WAY DOWN\n' >"$FALL/mission.bri"
printf '// never shown\nWON\n' >"$FALL/mission.dbri"

GAME_ARGS=()
launch_game() {
    [ -x "$WORK/bin/xmessage" ] || make_message_log
    (cd "$WORK" && DAVOVAZ_DATA="$WORK/data" PATH="$WORK/bin:$PATH" exec "$BUILD_DIR/game" "${GAME_ARGS[@]}") >"$WORK/game.out" 2>&1 &
    GAME_PID=$!
}

# the briefing of the fall wiped in whole (it answers only a key pressed
# then): text in its first row, the prompt at the bottom, and nothing of the
# wipe line in the white band above the first row
briefing_seen() {
    look && [ "$(dark_in "$SHOT" 380 50 644 74)" -gt 30 ] && [ "$(dark_in "$SHOT" 420 716 610 742)" -gt 40 ] &&
        [ "$(dark_in "$SHOT" 0 0 1023 40)" -le 5 ]
}
failure_seen() {
    look && [ "$(dark_in "$SHOT" 400 384 624 410)" -gt 40 ] && [ "$(dark_in "$SHOT" 420 716 610 742)" -gt 40 ]
}
aircraft_gone() { look && [ "$(dark_in "$SHOT" 50 48 150 53)" -le 5 ]; }

# recorded: the briefing, any key, thrust and turn while falling, the
# wreck, Escape, "MISSION FAILED!", Enter
GAME_ARGS=(--record "$WORK/fall.dkr" data/Maps/Fall)
start_game
wait_for 30 briefing_seen || fail "no briefing when recording"
tap_until k 30 in_play || fail "no play after a key in the briefing"
key_down w
key_down d
wait_for 60 aircraft_gone || fail "the aircraft did not crash"
key_up d
key_up w
hold_until Escape 30 failure_seen || fail "no MISSION FAILED! after the crash"
hold_until Return 30 game_gone || fail "the game did not leave after the debriefing"
game_status_ok
RECORDED=$(grep '^recorded ' "$WORK/game.out") || fail "no recording line: $(tail -3 "$WORK/game.out")"
case "$RECORDED" in *": mission failed, "*" frames, 1 objectives left") ;; *) fail "recorded: $RECORDED" ;; esac
FRAMES=$(echo "$RECORDED" | sed 's/.*failed, \([0-9]*\) frames.*/\1/')
# Escape's frame is counted (it is read), though no play runs in it
RAN=$FRAMES

# played back in the window: no key needed until the debriefing
GAME_ARGS=(--replay fall.dkr)
start_game
wait_for 60 failure_seen || fail "no MISSION FAILED! at the end of the replay"
hold_until Return 30 game_gone || fail "the game did not leave after the replay's debriefing"
game_status_ok
REPLAYED=$(grep '^replayed ' "$WORK/game.out") || fail "no replay line: $(tail -3 "$WORK/game.out")"
[ "$REPLAYED" = "replayed $WORK/fall.dkr: mission failed, $RAN frames, 1 objectives left" ] ||
    fail "replayed: '$REPLAYED' after '$RECORDED'"

# headless, from another folder
HEADLESS=$(cd "$WORK" && DAVOVAZ_DATA="$WORK/data" "$BUILD_DIR/replaycheck" --expect failed fall.dkr 2>/dev/null) ||
    fail "replaycheck did not agree: $HEADLESS"
[ "$HEADLESS" = "Maps/Fall/: mission failed, $RAN frames, 1 objectives left" ] || fail "headless: $HEADLESS"
(cd "$WORK" && DAVOVAZ_DATA="$WORK/data" "$BUILD_DIR/replaycheck" fall.dkr >/dev/null 2>&1) &&
    fail "replaycheck called a failed mission a success"

# the map changes: both refuse the replay, saying why
write_fall 310
OUT=$(cd "$WORK" && DAVOVAZ_DATA="$WORK/data" "$BUILD_DIR/replaycheck" --expect failed fall.dkr 2>&1)
[ $? = 3 ] || fail "replaycheck did not refuse a changed map: $OUT"
case "$OUT" in *"Maps/Fall/map.zkm has changed since the replay was recorded"*) ;; *) fail "refusal: $OUT" ;; esac
make_message_log
GAME_ARGS=(--replay fall.dkr)
launch_game
wait_for 30 answer_until_gone || fail "the game did not leave on a changed map"
wait "$GAME_PID"
RC=$?
GAME_PID=""
[ "$RC" = 1 ] || fail "the game's status on a changed map: $RC"
grep -q "has changed since the replay was recorded" "$WORK/messages" || fail "no message: $(cat "$WORK/messages")"
echo "replay ok: $RAN frames, the same outcome recorded, replayed in the window and headless; a changed map refused"
