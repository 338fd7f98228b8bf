#!/usr/bin/env bash
# The full-screen modes open on the virtual X server: 3 (X11 full screen)
# and 4 (any full screen, the same driver mode 0 asks for).  Its screen
# is larger than the game's and cannot change size, so the 1024 x 768 page
# is shown on a black border; the game plays there and leaves with status 0.
set -u
source "$(dirname "$0")/common.bash"

start_xvfb
make_data
write_flat_map 300 300
read -r SCREEN_W SCREEN_H < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
ROOT=$(xwininfo -root | awk '/Window id:/ {print $4}')
[ -n "$ROOT" ] || fail "no root window"

# the page cut out of the whole screen, in $SHOT; PAGE_X/PAGE_Y say where
page_box=""
look() {
    game_running || return 1
    rm -f "$WORK/screen.gray"
    import -display "$DISPLAY" -window root -colorspace Gray -depth 8 "gray:$WORK/screen.gray" 2>/dev/null || return 1
    page_box=$(python3 "$SHOT_PY" page "$WORK/screen.gray" "$SCREEN_W" "$SCREEN_H")
    local w h
    read -r PAGE_X PAGE_Y w h <<<"$page_box"
    [ "$w" = 1024 ] && [ "$h" = 768 ] || return 1
    convert -size "${SCREEN_W}x$SCREEN_H" -depth 8 "gray:$WORK/screen.gray" -crop "1024x768+$PAGE_X+$PAGE_Y" +repage \
        -depth 8 "gray:$SHOT" || return 1
}

white=0 floor=0
flat_cave_shown() {
    in_play || return 1
    white=$(ask stats "$SHOT")
    floor=$(ask band "$SHOT" 596 612)
    python3 -c "import sys; sys.exit(0 if float('$white') > 0.9 else 1)" && [ "$floor" -ge 1000 ]
}

for mode in 3 4; do
    write_config "$mode" 64 5 2
    launch_game
    GAME_WIN=$ROOT
    # keys pressed before the game's window is up would never reach it
    wait_for 60 look || fail "mode $mode: no 1024x768 page on the ${SCREEN_W}x$SCREEN_H screen (page $page_box; output: $(tail -3 "$WORK/game.out"))"
    key_down 1
    key_down 2
    wait_for 60 flat_cave_shown ||
        fail "mode $mode: no 1024x768 page of play on the ${SCREEN_W}x$SCREEN_H screen (page $page_box, white $white, floor $floor columns; output: $(tail -3 "$WORK/game.out"))"
    key_up 2
    key_up 1
    leave_game
    echo "mode $mode: full screen, the 1024x768 page at $page_box, white $white, floor $floor columns, status 0"
done
