#!/usr/bin/env bash
# The game opens a 1024 x 768 window; flown without a mission it shows the
# flat cave as trembling pencil lines on white, and once play is left
# "Exit Davovaz" ends it with status 0 about 2.5 s later.
set -u
source "$(dirname "$0")/common.bash"

start_xvfb
make_data
write_config 1 64 5 2
write_flat_map 300 300

start_game
enter_play
read -r w h < <(xdotool getwindowgeometry --shell "$GAME_WIN" | awk -F= '/WIDTH|HEIGHT/{printf "%s ", $2}')
[ "$w" = 1024 ] && [ "$h" = 768 ] || fail "window is ${w}x${h}, not 1024x768"

# the first frames: a white page with the floor, a dark line across the
# whole width around row 600, and next to nothing above it
white=0 floor=0 above=0
page_drawn() {
    look || return 1
    white=$(ask stats "$SHOT")
    floor=$(ask band "$SHOT" 596 612)
    above=$(ask band "$SHOT" 400 560)
    python3 -c "import sys; sys.exit(0 if float('$white') > 0.9 else 1)" && [ "$floor" -ge 1000 ] && [ "$above" -le 60 ]
}
wait_for 30 page_drawn ||
    fail "no white page with a floor line: white $white, floor $floor columns, $above columns dark above it"
cp "$SHOT" "$WORK/a.gray"
size=$(import -display "$DISPLAY" -window "$GAME_WIN" -format '%w %h' info: 2>/dev/null)
[ "$size" = "1024 768" ] || fail "screenshot is $size"

# the jitter lives: the floor band differs between two frames
changed=0
floor_moved() {
    look || return 1
    changed=$(python3 "$SHOT_PY" diff "$WORK/a.gray" "$SHOT" 1024 768 590 620)
    [ "$changed" -ge 200 ]
}
wait_for 20 floor_moved || fail "floor did not change between frames ($changed pixels)"

# Escape, Enter, then "Exit Davovaz": about 2.5 s of farewell
leave_game
took=$LEFT_AFTER
python3 -c "import sys; t=float('$took'); sys.exit(0 if 2.3 <= t <= 5.0 else 1)" \
    || fail "game took $took s to leave after Exit Davovaz"
echo "window ok: white $white, floor $floor columns, $changed pixels changed, left after $took s"
