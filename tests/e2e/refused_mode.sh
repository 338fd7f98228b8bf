#!/usr/bin/env bash
# A screen mode outside 0..4 is refused: the game shows the reason and then
# the resolution message, in that order, and exits with status -1.
set -u
source "$(dirname "$0")/common.bash"

start_xvfb
make_data

for mode in 9 -1; do
    expect_refused "$mode" "Screen mode $mode is not one of 0 to 4"
    echo "mode $mode refused: '$REFUSED_FIRST' then the resolution message"
done

# without any X display there is no message box: both texts reach the terminal
write_config 1 64 5 2
(cd "$WORK/data" && exec env -u DISPLAY "$BUILD_DIR/game") >"$WORK/game.out" 2>&1
rc=$?
[ "$rc" = 255 ] || fail "no display: exit status $rc, expected -1 (255)"
check_output
grep -q "DISPLAY is not set" "$WORK/game.out" || fail "no display: '$(cat "$WORK/game.out")'"
grep -q "Davovaz resolution is fixed at 1024x768" "$WORK/game.out" || fail "no display: no resolution message"
echo "no display: both texts on the terminal, status -1"
