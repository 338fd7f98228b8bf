#!/usr/bin/env bash
# The full-screen modes on a 1920 x 1080 screen: 0 (the default), 3 (X11
# full screen) and 4 (any full screen).  The X server cannot change its
# size, so each is a window of the monitor's size: the page fills its
# height at 1440 x 1080 with black bars of 240 pixels at each side; the
# game plays there and leaves with status 0 through a click on "Exit
# Davovaz" read through the scale.
set -u
XVFB_SCREEN=1920x1080x24
source "$(dirname "$0")/common.bash"

start_xvfb
make_data
write_flat_map 300 300

look() {
    look_scaled
}

white=0 floor=0
flat_cave_shown() {
    in_mode full playing || return 1
    white=$(ask stats "$SHOT")
    floor=$(ask band "$SHOT" 596 612)
    python3 -c "import sys; sys.exit(0 if float('$white') > 0.9 else 1)" && [ "$floor" -ge 1000 ]
}

for mode in 0 3 4; do
    write_config "$mode" 64 5 2
    launch_game
    GAME_WIN=""
    # keys pressed before the game's window is up would never reach it
    wait_for 60 game_window_ready || fail "mode $mode: no game window (output: $(tail -3 "$WORK/game.out"))"
    wait_for 60 in_mode full true ||
        fail "mode $mode: the page is at '$PAGE_BOX', not 1440x1080 at (240, 0) (output: $(tail -3 "$WORK/game.out"))"
    key_down 1
    key_down 2
    wait_for 60 flat_cave_shown ||
        fail "mode $mode: no page of play on the full screen (page $PAGE_BOX, white $white, floor $floor columns)"
    key_up 2
    key_up 1
    leave_game
    echo "mode $mode: full screen, the page at $PAGE_BOX, white $white, floor $floor columns, status 0"
done
