#!/usr/bin/env bash
# Window and full screen under a window manager (openbox, which frames the
# window with a title bar and borders) on a 1920 x 1080 monitor: F11 round
# trips leave the window where it stood, frame and all, not a title bar's
# height lower each time; the full screen fills the monitor; the window has
# the keyboard after every switch, and a key pressed then reaches the game.
set -u
XVFB_SCREEN=1920x1080x24
source "$(dirname "$0")/common.bash"

command -v openbox >/dev/null || fail "openbox is not installed (tools/setup.sh test installs it)"
start_xvfb
make_data
write_config 1 64 5 2
write_flat_map 300 300

WM_PID=""
stop_wm() {
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    cleanup
}
trap stop_wm EXIT
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
# a window manager that follows the desktop standards names itself on the
# root window
wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
wait_for 30 wm_running || fail "openbox did not start: $(tail -3 "$WORK/openbox.log")"

look() {
    look_scaled
}

focused() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$GAME_WIN" ]
}

# where the game's window (inside the frame) stands on the desktop
PLACE=""
place() {
    xwininfo -id "$GAME_WIN" 2>/dev/null | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'
}
placed_at() {
    PLACE=$(place)
    [ "$PLACE" = "$1" ]
}

launch_game
GAME_WIN=""
wait_for 30 game_window_ready || fail "no game window (output: $(tail -3 "$WORK/game.out"))"
key_down 1
wait_for 30 in_mode window menu_seen || fail "no menu in a 1024x768 window after 1"
key_up 1

# away from the corner the window manager chose, to a place of the player's
moved() {
    PLACE=$(place)
    [ -n "$PLACE" ] && [ "$PLACE" != "$START" ]
}
START=$(place)
xdotool windowmove "$GAME_WIN" 300 150
wait_for 10 moved || fail "the window did not move from $START"
START=$PLACE
echo "the window stands at $START in its frame"

for trip in 1 2 3 4; do
    key_down F11
    wait_for 30 in_mode full menu_seen || fail "trip $trip: F11 did not give the full screen (page at '$PAGE_BOX')"
    key_up F11
    wait_for 10 focused || fail "trip $trip: the full screen lost the keyboard"
    key_down F11
    wait_for 30 in_mode window menu_seen || fail "trip $trip: F11 did not give the window back"
    key_up F11
    wait_for 10 focused || fail "trip $trip: the window lost the keyboard"
    wait_for 10 placed_at "$START" || fail "trip $trip: the window stands at $PLACE, not $START"
done
echo "four round trips: the full screen each time, the window back at $START, the keyboard kept"

# the keyboard is the game's: 2 flies, Escape ends play
key_down 2
wait_for 30 in_mode window playing || fail "no play after 2 in the window"
key_up 2
leave_game
echo "a key after the switches reached the game; left with status 0"
