#!/usr/bin/env bash
# Flying and fighting in the real window: the machine gun draws streaks,
# thrust lifts the aircraft off its ledge, and a bomb dropped on the floor
# leaves a crater that stays.
set -u
source "$(dirname "$0")/common.bash"

start_xvfb
make_data
write_config 1 64 3 2

# --- run 1: open sky; the aircraft rests nose up on a flat floor (row 600)
# at x 300, so its shots streak straight up from it.  While the gun fires,
# the recoil keeps the aircraft pressed to the floor and it slides right
# (some 70 columns in 10 s), so the sky is watched from x 270 to 540.  The
# first hundred-odd shots come one a frame; then the store is spent and they
# come one in ten frames.
write_flat_map 300 592
start_game

rest=0
aircraft_on_floor() {
    look || return 1
    rest=$(dark_in "$SHOT" 270 560 330 620)
    [ "$rest" -gt 20 ]
}
wait_for 30 aircraft_on_floor || fail "no aircraft at its start ($rest dark pixels)"
before=$(dark_in "$SHOT" 270 150 540 540)

streaks=0
streaks_seen() {
    look || return 1
    streaks=$(dark_in "$SHOT" 270 150 540 540)
    [ "$streaks" -gt $((before + 40)) ]
}
key_down space
wait_for 30 streaks_seen || fail "no shot streaks above the aircraft ($before -> $streaks)"
streaks_after=$WAITED
key_up space
stop_game

# --- run 2: a cave.  The aircraft rests on a ledge (row 500, from x 398 on)
# under a low roof (row 476) that runs over the whole cave; left of the ledge
# the floor lies at row 600.  Thrust lifts it against the roof, where it
# stays as long as W is held, creeping left along the roof.  A bomb dropped
# once it is over the low floor falls 124 rows: its blast cannot reach the
# aircraft, and nothing the aircraft draws (its outline and its trail, which
# ends above row 545) comes near the floor, so the only thing that can
# change the floor line is the bomb.
ROOF=476
write_cave_map 400 494 600,398:500 $ROOF
start_game

# above the roof line only an aircraft pressed against the roof can show
above_roof=0
above_left=-1
above_right=-1
roof_watch() {
    read -r above_roof above_left above_right < <(ask extent "$SHOT" 0 $((ROOF - 18)) 1023 $((ROOF - 2)))
}

# the widest break in the low floor line (rows 598..606, x 5..390): its
# width, its centre, the ink of the crater's edge under it, and the ink in
# the air over it (a live blast still draws there)
gap_width=0
gap_centre=-1
gap_deep=0
gap_air=0
floor_watch() {
    read -r gap_width gap_centre gap_deep < <(ask gap "$SHOT" 5 598 390 606 640)
    gap_air=0
    if [ "$gap_centre" -ge 0 ]; then
        local x0=$((gap_centre - 40)) x1=$((gap_centre + 40))
        [ $x0 -lt 0 ] && x0=0
        gap_air=$(dark_in "$SHOT" $x0 550 $x1 596)
    fi
}

resting=0
on_ledge() {
    look || return 1
    resting=$(dark_in "$SHOT" 385 484 415 497)
    roof_watch
    floor_watch
    [ "$resting" -gt 15 ]
}
wait_for 30 on_ledge || fail "no aircraft on its ledge ($resting dark pixels)"
[ "$above_roof" -le 2 ] || fail "$above_roof dark pixels above the roof before any thrust"
[ "$gap_width" -le 2 ] || fail "the low floor line is broken before any bomb ($gap_width columns at x $gap_centre)"
rest_roof=$above_roof

climbed() {
    look || return 1
    roof_watch
    [ "$above_roof" -gt $((rest_roof + 15)) ]
}
key_down w
wait_for 30 climbed || fail "aircraft did not climb ($rest_roof -> $above_roof dark pixels above the roof)"
climb_after=$WAITED
climb_roof=$above_roof

# W stays down: the aircraft creeps left along the roof until it is over the
# low floor, far enough from the ledge that the crater cannot reach it
over_low_floor() {
    look || return 1
    roof_watch
    [ "$above_roof" -gt 15 ] && [ "$above_right" -lt 360 ]
}
wait_for 30 over_low_floor ||
    fail "aircraft did not creep over the low floor ($above_roof dark pixels above the roof, x $above_left..$above_right)"
seen_x="$above_left..$above_right"
creep_after=$WAITED

# a crater: the floor line is broken, its edge lies deeper, and the blast is over
crater_now() {
    look || return 1
    floor_watch
    [ "$gap_width" -ge 10 ] && [ "$gap_deep" -ge 10 ] && [ "$gap_air" -le 2 ]
}
key_down b
wait_for 30 crater_now ||
    fail "no crater under the bomb (floor break $gap_width columns at x $gap_centre, $gap_deep dark under it, $gap_air in the air)"
crater_after=$WAITED
key_up b
crater_x=$gap_centre
crater_w=$gap_width
crater_deep=$gap_deep

# it stays: every picture for the next 1.5 s shows it in the same place
shots=0
t0=$(date +%s%N)
while :; do
    crater_now && [ "$gap_centre" -ge $((crater_x - 4)) ] && [ "$gap_centre" -le $((crater_x + 4)) ] ||
        fail "the crater did not last (floor break $gap_width columns at x $gap_centre, was at x $crater_x; $gap_air dark in the air)"
    shots=$((shots + 1))
    [ $(($(date +%s%N) - t0)) -ge 1500000000 ] && [ "$shots" -ge 3 ] && break
    sleep 0.2
done
stop_game
key_up w
echo "flight ok: streaks $before -> $streaks after $(tenths $streaks_after) s," \
    "climb $rest_roof -> $climb_roof above the roof after $(tenths $climb_after) s," \
    "over the low floor (x $seen_x) after $(tenths $creep_after) s," \
    "crater $crater_w columns wide at x $crater_x ($crater_deep dark under it) after $(tenths $crater_after) s," \
    "seen in $shots pictures over 1.5 s"
