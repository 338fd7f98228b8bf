#!/usr/bin/env bash
# The full-screen modes: whatever Allegro driver the README's mode table
# names for modes 0, 3 and 4, the game does what that driver does on the
# virtual X server.  A full-screen driver covers the screen and shows the
# 1024 x 768 page on it (the screen here is larger, so the page sits on a
# black border), and Escape ends the game with status 0; a DGA2 driver is
# refused with the library's reason, since the server has no DGA.
set -u
source "$(dirname "$0")/common.bash"

start_xvfb
make_data
write_flat_map 300 300
read -r SCREEN_W SCREEN_H < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')

# the Allegro driver the README names for a screen mode
driver_of() {
    sed -n "s/^| $1 | .* | \`\\(GFX_[A-Z0-9_]*\\)\` |\$/\\1/p" "$SOURCE_DIR/README.md"
}

# the whole screen, and the page cut out of it, in $WORK/page.gray
page_box="" white=0 floor=0
page_shown() {
    game_running || return 1
    rm -f "$WORK/screen.gray"
    import -display "$DISPLAY" -window root -colorspace Gray -depth 8 "gray:$WORK/screen.gray" 2>/dev/null || return 1
    page_box=$(python3 "$SHOT_PY" page "$WORK/screen.gray" "$SCREEN_W" "$SCREEN_H")
    local x y w h
    read -r x y w h <<<"$page_box"
    [ "$w" = 1024 ] && [ "$h" = 768 ] || return 1
    convert -size "${SCREEN_W}x$SCREEN_H" -depth 8 "gray:$WORK/screen.gray" -crop "1024x768+$x+$y" +repage \
        -depth 8 "gray:$WORK/page.gray" || return 1
    white=$(ask stats "$WORK/page.gray")
    floor=$(ask band "$WORK/page.gray" 596 612)
    python3 -c "import sys; sys.exit(0 if float('$white') > 0.9 else 1)" && [ "$floor" -ge 1000 ]
}

check_fullscreen() {
    local mode=$1
    write_config "$mode" 64 5 2
    (cd "$WORK/data" && exec "$BUILD_DIR/game") >"$WORK/game.out" 2>&1 &
    GAME_PID=$!
    wait_for 30 page_shown ||
        fail "mode $mode: no 1024x768 page on the ${SCREEN_W}x$SCREEN_H screen (page $page_box, white $white, floor $floor columns; output: $(tail -3 "$WORK/game.out"))"
    stop_game
    echo "mode $mode ($(driver_of "$mode")): full screen, the 1024x768 page at $page_box, white $white, floor $floor columns, status 0"
}

for mode in 0 3 4; do
    driver=$(driver_of "$mode")
    case "$driver" in
    GFX_AUTODETECT_FULLSCREEN | GFX_XWINDOWS_FULLSCREEN)
        check_fullscreen "$mode"
        ;;
    GFX_XDGA2 | GFX_XDGA2_SOFT)
        expect_refused "$mode" "DGA"
        echo "mode $mode ($driver): refused, '$REFUSED_FIRST' then the resolution message"
        ;;
    *)
        fail "mode $mode: the README names '$driver', not a full-screen driver"
        ;;
    esac
done
