#!/usr/bin/env bash
# Progress kept from one game to the next, with key repeat on as on a
# desktop.  A mission of the user's own folder whose goal is its start is
# won in the window: its debriefing tells the time; the progress file
# holds it as won, with its map's CRC-32 and its frames; the best run's
# replay beside it plays back to the same win; nothing is written into
# the data folder; and the game started again shows the mission won, with
# its time, beside its entry in the mission list.  A campaign of two whose
# first mission is won and whose second briefing is left goes on at its
# second mission in the next game, and "Restart" takes it back to its
# first, its win forgotten.
set -u
source "$(dirname "$0")/common.bash"

start_xvfb repeat
make_data
write_config 1 64 3 2
# behind the menu a flat cave without labels or enemies: nothing but the
# list's own text stands beside its entries
write_flat_map 300 300
rm -rf "$WORK/data/Maps" "$WORK/data/Campaigns"
mkdir -p "$WORK/data/Maps" "$WORK/data/Campaigns"

OWN="$XDG_DATA_HOME/davovaz"
write_mission "$OWN/Maps/Goal" 300 560 300 560 600
write_page "$OWN/Maps/Goal/mission.bri" 0 "FLY TO THE GOAL"
write_page "$OWN/Maps/Goal/mission.dbri" 2 "THE GOAL IS YOURS"
mkdir -p "$OWN/Campaigns/Two"
printf '// two missions\n2\n' >"$OWN/Campaigns/Two/campaign.info"
for n in 0 1; do
    write_mission "$OWN/Campaigns/Two/$n" 300 560 300 560 600
    write_page "$OWN/Campaigns/Two/$n/mission.bri" $((1 + 3 * n)) "CAMPAIGN MISSION $n"
    write_page "$OWN/Campaigns/Two/$n/mission.dbri" 2 "MISSION $n DONE"
done

# the list page: the entry's button's top edge at (512, 300) and "Back"
list_seen() {
    look && [ "$(dark_in "$SHOT" 470 262 554 272)" -gt 40 ] && [ "$(dark_in "$SHOT" 130 120 280 186)" -gt 200 ]
}
# what the list notes beside the entry's button, in the small font
NOTE=0
note_ink() {
    NOTE=$(dark_in "$SHOT" 600 285 1010 318)
}
list_without_note() { list_seen && note_ink && [ "$NOTE" -le 5 ]; }
list_with_note() { list_seen && note_ink && [ "$NOTE" -gt 80 ]; }
# ink in row r of a page, in its middle (the texts are centred)
row_ink() {
    local y=$((50 + 48 * $1))
    dark_in "$SHOT" 380 "$y" 644 $((y + 24))
}
# a briefing whole with ink in row r alone of the rows 0, 1 and 4, its
# prompt, the right half white
briefing_in_row() {
    look || return 1
    local r
    for r in 0 1 4; do
        if [ "$r" = "$1" ]; then [ "$(row_ink "$r")" -gt 30 ] || return 1
        else [ "$(row_ink "$r")" -le 5 ] || return 1; fi
    done
    [ "$(dark_in "$SHOT" 420 716 610 742)" -gt 40 ] && [ "$(dark_in "$SHOT" 700 100 1020 560)" -le 40 ] &&
        [ "$(dark_in "$SHOT" 0 0 1023 40)" -le 5 ]
}
briefing_shown() { briefing_in_row 0; }
# the debriefing of the win: its row 2, and the time in row 12
RESULT=0
won_debriefing() {
    debrief_seen && [ "$(dark_in "$SHOT" 380 146 644 170)" -gt 30 ] &&
        RESULT=$(dark_in "$SHOT" 300 626 724 650) && [ "$RESULT" -gt 60 ]
}

start_game
key_down 1
wait_for 30 menu_seen || fail "no menu after 1"
key_up 1
click_until 204 460 30 list_without_note || fail "no mission list without a note (note ink $NOTE)"
click_until 512 300 30 briefing_shown || fail "no briefing of the user's mission"
tap_until k 60 won_debriefing || fail "no debriefing with the time after a key in the briefing (ink $RESULT)"
hold_until Return 30 menu_seen || fail "no menu after the debriefing"

# the campaign: its first mission won, the second's briefing left
click_until 204 307 30 list_seen || fail "no campaign list"
click_until 512 300 30 briefing_in_row 1 || fail "no briefing of the campaign's mission 0"
tap_until k 60 won_debriefing || fail "no debriefing of the campaign's mission 0 (ink $RESULT)"
hold_until Return 30 briefing_in_row 4 || fail "no briefing of the campaign's mission 1"
tap_until Escape 30 menu_seen || fail "no menu after Escape on the campaign's mission 1"
click_until 204 614 30 game_gone || fail "the game did not leave within 30 s of Exit Davovaz"
game_status_ok

# the file: the header, the mission won in a few frames on its map, and
# the campaign's first mission (the same map)
crc=$(python3 -c "import sys, zlib; print('%08x' % zlib.crc32(open(sys.argv[1], 'rb').read()))" "$OWN/Maps/Goal/map.zkm")
[ "$(sed -n 1p "$OWN/progress.txt")" = "davovaz progress 1" ] || fail "progress.txt: $(head -3 "$OWN/progress.txt")"
record=$(sed -n 2p "$OWN/progress.txt")
[[ "$record" =~ ^mission\ $crc\ won\ ([0-9]+)\ Maps/Goal$ ]] || fail "progress.txt: '$record' (map $crc)"
frames=${BASH_REMATCH[1]}
[ "$frames" -ge 1 ] && [ "$frames" -le 5 ] || fail "the goal at the start took $frames frames"
[[ "$(sed -n 3p "$OWN/progress.txt")" =~ ^mission\ $crc\ won\ [0-9]+\ Campaigns/Two/0$ ]] ||
    fail "progress.txt: $(cat "$OWN/progress.txt")"
[ "$(wc -l <"$OWN/progress.txt")" = 3 ] || fail "progress.txt: $(cat "$OWN/progress.txt")"
# the best run's replay plays back to the win, in the same frames
out=$(cd "$WORK/data" && "$BUILD_DIR/replaycheck" "$OWN/best/Maps-Goal.dkr" 2>&1) || fail "the best replay: $out"
case "$out" in *"Maps/Goal/: success, $frames frames, 0 objectives left"*) ;; *) fail "the best replay: $out" ;; esac
# nothing written beside the data
[ -z "$(find "$WORK/data" -newer "$OWN/Maps/Goal/map.zkm" -type f)" ] ||
    fail "written into the data folder: $(find "$WORK/data" -newer "$OWN/Maps/Goal/map.zkm" -type f)"

# started again: the list shows the mission won, with its time
start_game
key_down 1
wait_for 30 menu_seen || fail "no menu after 1 (second game)"
key_up 1
click_until 204 460 30 list_with_note || fail "the second game's list has no note beside the won mission (ink $NOTE)"
click_until 204 153 30 menu_seen || fail "no menu after Back"
# the campaign goes on at its mission 1
click_until 204 307 30 list_seen || fail "no campaign list (second game)"
click_until 512 300 30 briefing_in_row 4 || fail "the campaign did not go on at its mission 1"
tap_until Escape 30 menu_seen || fail "no menu after Escape (second game)"
# "Restart", the rightmost button of the campaign's row: mission 0 again
click_until 204 307 30 list_seen || fail "no campaign list for Restart"
read -r _ _ right < <(ask extent "$SHOT" 512 270 1023 330)
[ "$right" -gt 700 ] || fail "no Restart beside the campaign (its row ends at $right)"
# it asks first: Escape keeps the win, "Yes" forgets it
question_seen() { look && [ "$(dark_in "$SHOT" 600 440 665 480)" -gt 40 ] && [ "$(dark_in "$SHOT" 365 440 420 480)" -gt 20 ]; }
click_until $((right - 40)) 300 30 question_seen || fail "Restart did not ask before forgetting the wins"
tap_until Escape 30 list_seen || fail "Escape on the question did not bring the list back"
grep -q " won [0-9]* Campaigns/Two/0\$" "$OWN/progress.txt" || fail "Escape on Restart's question lost the win: $(cat "$OWN/progress.txt")"
click_until $((right - 40)) 300 30 question_seen || fail "Restart did not ask the second time"
click_until 632 460 30 briefing_in_row 1 || fail "Yes did not take the campaign to its mission 0"
grep -q " open [0-9]* Campaigns/Two/0\$" "$OWN/progress.txt" || fail "Restart kept the win: $(cat "$OWN/progress.txt")"
tap_until Escape 30 menu_seen || fail "no menu after Escape on the restarted campaign"
click_until 204 614 30 game_gone || fail "the second game did not leave within 30 s of Exit Davovaz"
game_status_ok
echo "progress ok: won in $frames frames, the time on the debriefing, kept in progress.txt with the map's CRC-32 $crc, the best replay wins again, the list of the next game notes it ($NOTE dark pixels); the campaign went on at its second mission and restarted at its first"
