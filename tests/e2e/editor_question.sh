#!/usr/bin/env bash
# Leaving or reloading with unsaved changes asks first: N leaves (or
# reloads) without saving, S saves first, Escape goes back to editing.
# The editor runs in a window here (--window).
set -u
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/editor_common.bash"

start_xvfb
make_data
write_flat_map 300 300
cp "$WORK/data/map.zkm" "$WORK/before.zkm"
MAP="$WORK/data/map.zkm"

# the question's three hand-drawn buttons over the middle of the page (right
# of the ground point that the test changes)
question_shown() { ink_over 1000 400 280 792 560 "$1"; }
question_gone() { ink_under 20 400 280 792 560 "$1"; }

# one change in the pixel mode: the ground at column 300 goes to row 450
change_ground() {
    button_until 1 300 450 "no ground point at (300, 450)" ink_over 3 296 448 312 462
}

# run 1: Escape asks, Escape goes back, L asks, N reloads the file
start_editor "$WORK/data" --window
[ "$(xdotool search --name '^Davovaz Editor$' | head -1)" = "$(printf '%d' "$EDITOR_WIN")" ] ||
    [ "$(xdotool getwindowname "$EDITOR_WIN" 2>/dev/null)" = "Davovaz Editor" ] ||
    fail "with --window the page is not in the window named Davovaz Editor"
full_screen_shown && fail "with --window the editor took the full screen"
skip_intro
key_until 1 "no pixel mode" true
change_ground
key_until Escape "no question on Escape" question_shown
key_until Escape "Escape did not go back to editing" question_gone
key_until l "no question on L" question_shown
key_until n "N did not reload" ink_under 3 296 440 312 470
wait_shot "the reloaded map has no floor at 600" ink_over 300 150 596 550 614
cmp -s "$MAP" "$WORK/before.zkm" || fail "reloading wrote the map"

# the reloaded map is what is saved: Escape leaves at once
xdotool keydown Escape
wait_editor_exit
xdotool keyup Escape

# run 2: a change, Escape, N: leaves without writing the map
start_editor "$WORK/data" --window
skip_intro
key_until 1 "no pixel mode" true
change_ground
key_until Escape "no question on Escape" question_shown
xdotool keydown n
wait_editor_exit
xdotool keyup n
cmp -s "$MAP" "$WORK/before.zkm" || fail "leaving without saving wrote the map"

# run 3: a change, Escape, S: saves, then leaves
start_editor "$WORK/data" --window
skip_intro
key_until 1 "no pixel mode" true
change_ground
key_until Escape "no question on Escape" question_shown
xdotool keydown s
wait_editor_exit
xdotool keyup s
map_is "$MAP" ground 300 450 || fail "save and leave: ground at 300 is $(map_field "$MAP" ground 300)"
echo "question ok: Escape and L ask; back, reload, leave without saving, save and leave all do what they say"
