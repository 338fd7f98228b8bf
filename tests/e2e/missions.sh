#!/usr/bin/env bash
# A newcomer's way through the game, with key repeat on as on a desktop:
# the logo, 1 to skip the titles, the menu, a single mission with its
# briefing, play to the goal and the debriefing; a two-mission campaign that
# goes on from mission 0 to mission 1, Enter held on the debriefing all
# through the next briefing without skipping it; a death with an objective
# left ("MISSION FAILED!", then the same briefing again), that briefing left
# with Escape for the menu; and "Exit Davovaz", which ends the game with
# status 0.
#
# A briefing answers only a key pressed once it is fully shown, so each
# key is pressed after the page has wiped in.
#
# The scratch data folder holds small test missions of its own.  Their
# briefing and debriefing pages fill different rows, so a picture tells
# which page is on screen: row r of a page stands at y = 50 + 48 r.
set -u
source "$(dirname "$0")/common.bash"

start_xvfb repeat
make_data
write_config 1 64 3 2
rm -rf "$WORK/data/Maps" "$WORK/data/Campaigns"

# the goal at the start: no objectives, so play ends in the second frame
write_mission "$WORK/data/Maps/Goal" 300 560 300 560 600
write_page "$WORK/data/Maps/Goal/mission.bri" 0 "FLY TO THE GOAL"
write_page "$WORK/data/Maps/Goal/mission.dbri" 2 "THE GOAL IS YOURS"

mkdir -p "$WORK/data/Campaigns/Two"
printf '// two missions\n2\n' >"$WORK/data/Campaigns/Two/campaign.info"
for n in 0 1; do
    write_mission "$WORK/data/Campaigns/Two/$n" 300 560 300 560 600
    write_page "$WORK/data/Campaigns/Two/$n/mission.bri" $((1 + 3 * n)) "CAMPAIGN MISSION $n"
    write_page "$WORK/data/Campaigns/Two/$n/mission.dbri" 2 "MISSION $n DONE"
done

# a long fall onto the floor, with a radar far away left standing
FALL="$WORK/Fall"
write_mission "$FALL" 300 20 15000 300 700 radar 5000
write_page "$FALL/mission.bri" 5 "A LONG WAY DOWN"
write_page "$FALL/mission.dbri" 0 "YOU SHOULD NOT SEE THIS"

# ink in row r of a page, in its middle (the texts are centred)
row_ink() {
    local y=$((50 + 48 * $2))
    dark_in "$1" 380 "$y" 644 $((y + 24))
}

# the rows 0..5 of the picture, as a string of 1 (ink) and 0 (none)
ROWS=""
rows_of() {
    ROWS=""
    local r
    for r in 0 1 2 3 4 5; do
        if [ "$(row_ink "$SHOT" "$r")" -gt 30 ]; then ROWS="${ROWS}1"; else ROWS="${ROWS}0"; fi
    done
}

prompt_ink() {
    dark_in "$SHOT" 420 716 610 742
}

# a page of text (briefing or debriefing) with ink in exactly these rows,
# and its prompt; the right half is white once the page has wiped in
page_with_rows() {
    look || return 1
    rows_of
    [ "$ROWS" = "$1" ] && [ "$(prompt_ink)" -gt 40 ] && [ "$(dark_in "$SHOT" 700 100 1020 560)" -le 40 ]
}

# the failure page: "MISSION FAILED!" in the middle, no rows
failure_page() {
    look || return 1
    rows_of
    [ "$ROWS" = 000000 ] && [ "$(dark_in "$SHOT" 400 384 624 410)" -gt 40 ] && [ "$(prompt_ink)" -gt 40 ]
}

# a briefing wiped in whole: these rows, and no wipe line or earlier page
# left in the white band above the first row
briefing_shown() {
    page_with_rows "$1" && [ "$(dark_in "$SHOT" 0 0 1023 40)" -le 5 ]
}

# the list page: an entry button's top edge at (512, 300) and "Back"
list_seen() {
    look && [ "$(dark_in "$SHOT" 470 262 554 272)" -gt 40 ] && [ "$(dark_in "$SHOT" 130 120 280 186)" -gt 200 ]
}

# from a briefing (rows as given) once it is shown whole: any key starts play
briefing_to_play() {
    wait_for 30 briefing_shown "$2" || fail "$1: the briefing was not shown whole (rows $ROWS)"
    tap_until k 60 in_play || fail "$1: no play after a key in the briefing"
}

# from the briefing of a mission whose goal is its start: a key once it is
# shown whole, two frames of play (too short to catch on a busy machine) and
# the debriefing
briefing_to_debriefing() {
    wait_for 30 briefing_shown "$2" || fail "$1: the briefing was not shown whole (rows $ROWS)"
    tap_until k 60 page_with_rows 001000 || fail "$1: no debriefing after a key in the briefing (rows $ROWS)"
}

start_game

# the logo and "Quorvex Presents" of the first title screen
logo_seen() {
    look && [ "$(dark_in "$SHOT" 112 150 912 600)" -gt 800 ] && [ "$(dark_in "$SHOT" 341 668 700 700)" -gt 100 ]
}
wait_for 30 logo_seen || fail "no logo on the first title screen"

key_down 1
wait_for 30 menu_seen || fail "no menu after 1"
key_up 1

# a single mission, won at once: its briefing, then its debriefing
click_until 204 460 30 list_seen || fail "no mission list after Single Mission"
click_until 512 300 30 page_with_rows 100000 || fail "no briefing of the mission (rows $ROWS)"
briefing_to_debriefing "single mission" 100000
hold_until Return 30 menu_seen || fail "no menu after the debriefing"

# a campaign of two: mission 0, won, leads to mission 1, then to the menu.
# Enter stays held from the debriefing through mission 1's briefing and
# beyond: the desktop repeats it, and the briefing stays
click_until 204 307 30 list_seen || fail "no campaign list after Campaigns"
click_until 512 300 30 page_with_rows 010000 || fail "no briefing of campaign mission 0 (rows $ROWS)"
briefing_to_debriefing "campaign mission 0" 010000
key_down Return
wait_for 30 briefing_shown 000010 || fail "no briefing of campaign mission 1 after mission 0 (rows $ROWS)"
stays_for 2 briefing_shown 000010 || fail "Enter held on the debriefing (repeating) ended the next briefing (rows $ROWS)"
key_up Return
briefing_to_debriefing "campaign mission 1" 000010
hold_until Return 30 menu_seen || fail "no menu after the campaign's last mission"

# a death with an objective standing: failed, and the same briefing again
rm -rf "$WORK/data/Maps/Goal"
mv "$FALL" "$WORK/data/Maps/Fall"
click_until 204 460 30 list_seen || fail "no mission list for the fall"
click_until 512 300 30 page_with_rows 000001 || fail "no briefing of the fall (rows $ROWS)"
# The fall is short: its play may be over before a picture catches it.
# So the key is held until the briefing has gone, and the crash is seen as
# a hull gauge that stays empty for seconds (while the aircraft lives, its
# gauge is drawn in every frame).
wait_for 30 briefing_shown 000001 || fail "the fall: the briefing was not shown whole (rows $ROWS)"
briefing_gone() { look && rows_of && [ "${ROWS:5:1}" = 0 ]; }
tap_until k 60 briefing_gone || fail "the fall: the briefing did not end on a key (rows $ROWS)"
aircraft_gone() { look && [ "$(dark_in "$SHOT" 50 48 150 53)" -le 5 ]; }
crashed() { stays_for 4 aircraft_gone; }
wait_for 60 crashed || fail "the aircraft did not crash"
key_down Escape
wait_for 30 failure_page || fail "no MISSION FAILED! page after the crash (rows $ROWS)"
key_up Escape
hold_until Return 30 briefing_shown 000001 || fail "the fall's briefing did not come back (rows $ROWS)"

# the retry's briefing left with Escape: the menu, then Exit Davovaz
tap_until Escape 30 menu_seen || fail "no menu after Escape on the briefing"
start=${EPOCHREALTIME/./}
click_until 204 614 30 game_gone || fail "the game did not leave within 30 s of Exit Davovaz"
LEFT_AFTER=$(tenths $(((${EPOCHREALTIME/./} - start) / 100000)))
game_status_ok
echo "missions ok: logo, menu, a won mission, a two-mission campaign (Enter held through a briefing), a failed mission retried, its briefing left for the menu, left after $LEFT_AFTER s"
