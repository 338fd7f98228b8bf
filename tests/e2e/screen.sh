#!/usr/bin/env bash
# Window and full screen on a 1920 x 1080 monitor, with key repeat on.
# Full screen (the screen mode of config.ini) fills the monitor's height
# with the page, 1440 x 1080 between black bars of 240 pixels; F11 goes to
# a 1024 x 768 window and back again; a click on a menu button works in
# both, also one made the moment the window is there and one made without
# moving the pointer since before the switch; Alt+Enter on a debriefing switches, Enter held through its repeats,
# and the debriefing stays until Enter alone closes it.
set -u
XVFB_SCREEN=1920x1080x24
source "$(dirname "$0")/common.bash"

start_xvfb repeat
make_data
write_config 0 64 5 2
write_flat_map 300 300

# the page, whatever the screen
look() {
    look_scaled
}

# the single-mission list: both side edges of its "Back" button, at 152
# and 256 (and up to four pixels right of them, the strokes' jitter)
list_seen() {
    look && [ "$(dark_in "$SHOT" 148 131 158 179)" -ge 60 ] && [ "$(dark_in "$SHOT" 252 131 262 179)" -ge 60 ]
}

focused() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$GAME_WIN" ]
}

# a menu click in the mode shown: "Single Mission" opens the list, "Back"
# closes it
clicks_work() {
    click_until 204 460 30 in_mode "$1" list_seen || fail "$1: no list after a click on Single Mission"
    click_until 204 153 30 in_mode "$1" menu_seen || fail "$1: no main page after a click on Back"
    echo "$1: a click on Single Mission opened the list, one on Back closed it"
}

launch_game
GAME_WIN=""
wait_for 30 game_window_ready || fail "no game window (output: $(tail -3 "$WORK/game.out"))"
wait_for 30 in_mode full true || fail "no full screen: the page is at '$PAGE_BOX', not 240 0 1440 1080"
echo "full screen: the page at $PAGE_BOX, black bars of 240 pixels beside it"

key_down 1
wait_for 30 in_mode full menu_seen || fail "no menu on the full screen after 1"
key_up 1
clicks_work full

# F11: a window, and the keyboard is still the game's.  The pointer is
# moved onto Single Mission and pressed the moment the window has its new
# size, as a player who clicks at once: the game reads it where it is.
window_sized() {
    [ "$(xdotool getwindowgeometry --shell "$GAME_WIN" 2>/dev/null | awk -F= '/WIDTH|HEIGHT/{printf "%s ", $2}')" = "1024 768 " ]
}
key_down F11
started=${EPOCHREALTIME/./}
until window_sized; do
    [ $((${EPOCHREALTIME/./} - started)) -lt 30000000 ] || fail "F11 did not give a 1024x768 window"
    sleep 0.02
done
PAGE_X=0 PAGE_Y=0 PAGE_W=1024 PAGE_H=768
click_until 204 460 30 in_mode window list_seen ||
    fail "window: no list after a click on Single Mission the moment F11 gave the window"
key_up F11
wait_for 10 focused || fail "the window lost the keyboard after F11"
click_until 204 153 30 in_mode window menu_seen || fail "window: no main page after a click on Back"
echo "window: a click at once after F11 opened the list, one on Back closed it"

# the pointer left on Single Mission: after F11 the same page point is
# under it, and a press without a move opens the list
xdotool mousemove --window "$GAME_WIN" "$(screen_x 204)" "$(screen_y 460)"
key_down F11
wait_for 30 in_mode full menu_seen || fail "F11 did not give the full screen again"
key_up F11
wait_for 10 focused || fail "the full screen lost the keyboard after F11"
xdotool mousedown 1
wait_for 30 in_mode full list_seen
listed=$?
xdotool mouseup 1
[ "$listed" = 0 ] || fail "full: no list after a press on Single Mission, the pointer not moved since before F11"
click_until 204 153 30 in_mode full menu_seen || fail "full: no main page after a click on Back"
echo "F11 went to the window and back; a press without a move after it opened the list"

# a debriefing: Alt+Enter, held past the key repeat's first repeats,
# switches and leaves it on screen
key_down 2
wait_for 30 in_mode full playing || fail "no play after 2"
key_up 2
key_down Escape
wait_for 30 in_mode full debrief_seen || fail "no debriefing after Escape"
key_up Escape
key_down Alt_L
key_down Return
wait_for 30 in_mode window debrief_seen || fail "Alt+Enter on the debriefing did not give the window with it"
stays_for 2 in_mode window debrief_seen || fail "the debriefing closed while Alt+Enter was held"
key_up Alt_L
stays_for 2 in_mode window debrief_seen || fail "the debriefing closed on the taken Enter's repeats after Alt"
key_up Return
stays_for 1 in_mode window debrief_seen || fail "the debriefing closed after Alt+Enter"
key_down Alt_L
key_down Return
wait_for 30 in_mode full debrief_seen || fail "Alt+Enter did not give the full screen with the debriefing"
key_up Return
key_up Alt_L
stays_for 1 in_mode full debrief_seen || fail "the debriefing closed after the second Alt+Enter"
echo "Alt+Enter switched the debriefing's screen twice; it stayed"
key_down Return
wait_for 30 in_mode full menu_seen || fail "Enter alone did not close the debriefing"
key_up Return

# "Exit Davovaz" on the full screen
click_until 204 614 30 game_gone || fail "the game did not leave after a click on Exit Davovaz"
game_status_ok
echo "left from the full screen with status 0"
