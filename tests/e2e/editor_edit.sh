#!/usr/bin/env bash
# The editor, started without options, takes the full screen and opens
# "map.zkm" of its data folder; the line mode draws ground and ceiling, the
# enemy mode places an objective, the position mode sets start and goal,
# S saves them all to the file, and Escape with nothing unsaved ends at once.
set -u
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/editor_common.bash"

start_xvfb
make_data
write_flat_map 300 300
cp "$WORK/data/map.zkm" "$WORK/before.zkm"

start_editor "$WORK/data"
full_screen_shown || fail "the editor did not take the full screen"
skip_intro

# 2: the line mode; the left button draws the ground, the right the ceiling
key_until 2 "no line mode" true
drag 1 100,400 200,400 300,400 400,400 500,400 600,400
wait_shot "no ground line at row 400" ink_over 300 150 390 550 412
wait_shot "the old floor at row 600 is still there" ink_under 40 150 596 550 614
drag 3 100,150 250,150 400,150 600,150
wait_shot "no ceiling line at row 150" ink_over 300 150 140 550 162

# 3: the enemy mode places the first type of the palette; O marks it
key_until 3 "no enemy mode panel" ink_over 500 724 100 1004 400
button_until 1 650 300 "no enemy placed at x 650" ink_over 40 620 540 680 592
key_until o "the panel does not say Is Objective" ink_over 150 725 310 1003 345

# 4: start (left button) and goal (right button)
key_until 4 "no position mode" ink_under 50 724 120 1004 300
button_until 1 200 300 "no start marker" ink_over 40 180 280 220 340
button_until 3 900 250 "no goal marker" ink_over 40 880 230 920 290

# the status line shows for two seconds: S is held until the file is
# written and the line is seen
saved_and_said() { map_changed "$WORK/data/map.zkm" "$WORK/before.zkm" && ink_over 100 5 715 400 767 "$1"; }
key_until s "S did not write map.zkm and say so" saved_and_said
map_near "$WORK/data/map.zkm" ground 350 398 402 || fail "ground at 350 is $(map_field "$WORK/data/map.zkm" ground 350)"
map_near "$WORK/data/map.zkm" ceil 350 148 152 || fail "ceiling at 350 is $(map_field "$WORK/data/map.zkm" ceil 350)"
map_is "$WORK/data/map.zkm" ground 50 600 || fail "ground left of the stroke changed"
# the palette lists the type folders in the file system's order
first_type=$(python3 -c "import os, sys; d = sys.argv[1]; print([n for n in os.listdir(d) if not n.startswith('.') and os.path.isdir(os.path.join(d, n))][0])" "$WORK/data/wiredata/gnmes")
map_is "$WORK/data/map.zkm" nmes "" "0:$first_type:650:1" || fail "enemies: $(map_field "$WORK/data/map.zkm" nmes)"
map_is "$WORK/data/map.zkm" start "" "200 300" || fail "start: $(map_field "$WORK/data/map.zkm" start)"
map_is "$WORK/data/map.zkm" goal "" "900 250" || fail "goal: $(map_field "$WORK/data/map.zkm" goal)"

# saved: Escape ends at once, without a question
xdotool keydown Escape
wait_editor_exit
xdotool keyup Escape
echo "editor ok: ground, ceiling, an objective enemy, start and goal saved; left with status 0"
