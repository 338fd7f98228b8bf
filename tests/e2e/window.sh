#!/usr/bin/env bash
# The game opens a 1024 x 768 window showing the flat cave as trembling
# pencil lines on white, and Escape ends it with status 0 about 2.5 s later.
set -u
source "$(dirname "$0")/common.bash"

start_xvfb
make_data
write_config 1 64 5 2
write_flat_map 300 300

cd "$WORK/data"
"$BUILD_DIR/game" >"$WORK/game.out" 2>&1 &
GAME_PID=$!
win=$(wait_window Davovaz)
[ -n "$win" ] || fail "no game window (output: $(cat "$WORK/game.out"))"

read -r w h < <(xdotool getwindowgeometry --shell "$win" | awk -F= '/WIDTH|HEIGHT/{printf "%s ", $2}')
[ "$w" = 1024 ] && [ "$h" = 768 ] || fail "window is ${w}x${h}, not 1024x768"

sleep 1
size=$(shoot "$win" "$WORK/a.gray")
[ "$size" = "1024 768" ] || fail "screenshot is $size"
sleep 0.3
shoot "$win" "$WORK/b.gray" >/dev/null

white=$(python3 "$SOURCE_DIR/tests/e2e/shot.py" stats "$WORK/a.gray" 1024 768)
python3 -c "import sys; sys.exit(0 if float('$white') > 0.9 else 1)" || fail "page is not white ($white)"

# the floor: a dark line across the whole width around row 600
floor=$(python3 "$SOURCE_DIR/tests/e2e/shot.py" band "$WORK/a.gray" 1024 768 596 612)
[ "$floor" -ge 1000 ] || fail "floor line covers only $floor columns"
above=$(python3 "$SOURCE_DIR/tests/e2e/shot.py" band "$WORK/a.gray" 1024 768 400 560)
[ "$above" -le 60 ] || fail "$above columns are dark above the floor"

# the jitter lives: the floor band differs between two frames
changed=$(python3 "$SOURCE_DIR/tests/e2e/shot.py" diff "$WORK/a.gray" "$WORK/b.gray" 1024 768 590 620)
[ "$changed" -ge 200 ] || fail "floor did not change between frames ($changed pixels)"

xdotool windowfocus "$win" 2>/dev/null
sleep 0.3
start=$(date +%s.%N)
xdotool keydown Escape
sleep 0.25
xdotool keyup Escape
wait "$GAME_PID"
rc=$?
GAME_PID=""
took=$(echo "$(date +%s.%N) - $start" | bc)
[ "$rc" = 0 ] || fail "game exited with status $rc"
check_output
python3 -c "import sys; t=float('$took'); sys.exit(0 if 2.3 <= t <= 5.0 else 1)" \
    || fail "game took $took s to leave after Escape"
echo "window ok: white $white, floor $floor columns, $changed pixels changed, left after $took s"
