#!/usr/bin/env bash
# Flying and fighting in the real window: thrust lifts the aircraft off the
# floor and leaves a trail, the machine gun draws streaks, and a bomb
# dropped on the floor leaves a crater that stays.
set -u
source "$(dirname "$0")/common.bash"

start_xvfb
make_data
write_config 1 64 3 2
# the aircraft starts just above a flat floor (row 600) at screen x 300
write_flat_map 300 592

# run 1: fire upwards, then climb
start_game
sleep 1.2
shoot "$GAME_WIN" "$WORK/rest.gray" >/dev/null
[ "$(dark_in "$WORK/rest.gray" 270 560 330 620)" -gt 20 ] || fail "no aircraft at its start"

# nose up at start: the shots streak straight up from the aircraft
xdotool keydown space
sleep 0.4
shoot "$GAME_WIN" "$WORK/fire.gray" >/dev/null
xdotool keyup space
before=$(dark_in "$WORK/rest.gray" 285 150 315 540)
streaks=$(dark_in "$WORK/fire.gray" 285 150 315 540)
[ "$streaks" -gt $((before + 40)) ] || fail "no shot streaks above the aircraft ($before -> $streaks)"

xdotool keydown w
sleep 0.3
shoot "$GAME_WIN" "$WORK/climb.gray" >/dev/null
xdotool keyup w
rest_band=$(dark_in "$WORK/rest.gray" 240 380 360 570)
climb_band=$(dark_in "$WORK/climb.gray" 240 380 360 570)
[ "$climb_band" -gt $((rest_band + 40)) ] || fail "aircraft did not climb ($rest_band -> $climb_band)"
stop_game

# run 2: a bomb on the floor digs a crater
start_game
sleep 1.2
shoot "$GAME_WIN" "$WORK/rest2.gray" >/dev/null
hold b 0.1
line_before=$(dark_in "$WORK/rest2.gray" 250 596 350 606)
below_before=$(dark_in "$WORK/rest2.gray" 150 625 450 767)
[ "$line_before" -gt 100 ] || fail "no floor line under the aircraft ($line_before)"

# a crater: the floor line is gone above the bomb and the rock edge lies deeper
crater_in() {
    [ "$(dark_in "$1" 295 596 305 606)" -le 2 ] && [ "$(dark_in "$1" 150 625 450 767)" -gt $((below_before + 30)) ]
}
found=""
for _ in $(seq 1 25); do
    sleep 0.2
    shoot "$GAME_WIN" "$WORK/crater.gray" >/dev/null
    if crater_in "$WORK/crater.gray"; then found=1; break; fi
done
[ -n "$found" ] || fail "no crater under the bomb"
below_after=$(dark_in "$WORK/crater.gray" 150 625 450 767)
sleep 1.5
shoot "$GAME_WIN" "$WORK/later.gray" >/dev/null
crater_in "$WORK/later.gray" || fail "the crater did not last"
stop_game
echo "flight ok: streaks $before -> $streaks, climb $rest_band -> $climb_band, crater $below_before -> $below_after"
