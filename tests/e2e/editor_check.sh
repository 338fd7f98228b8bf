#!/usr/bin/env bash
# S checks the map before it saves.  With the start put into the ground the
# problem list comes up and nothing is written, however long S is held with
# the keyboard repeating it; Escape goes back, the start moved into the
# open cave saves at once and mapcheck passes the file; the start in the
# ground again, Enter saves anyway and mapcheck names the problem in the
# file.  F7 lists the problems at any time.  Key repeat is on.
set -u
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/editor_common.bash"

start_xvfb repeat
make_data
write_flat_map 300 300
MAP="$WORK/data/map.zkm"
cp "$MAP" "$WORK/before.zkm"

# the list's first button, "(Enter) Save anyway", over the flat ground;
# the list's first line under its heading
box_shown() { ink_over 200 300 484 724 530 "$1" && ink_over 100 130 130 700 152 "$1"; }
box_gone() { ink_under 20 300 484 724 530 "$1"; }
unchanged_and_asking() { cmp -s "$MAP" "$WORK/before.zkm" && shot_passes box_shown; }

start_editor "$WORK/data" --window
skip_intro

# 4: the position mode; the start into the ground (row 600 and below)
key_until 4 "no position mode" true
button_until 1 200 650 "no start marker in the ground" ink_over 40 150 640 250 700

# S held, repeating: the list comes up and stays; nothing is written
xdotool keydown s
wait_shot "S brought up no problem list" box_shown
stays_for 3 unchanged_and_asking || {
    xdotool keyup s
    fail "a held S answered its own question or wrote the map"
}
xdotool keyup s
let_go
key_until Escape "Escape did not close the list" box_gone
cmp -s "$MAP" "$WORK/before.zkm" || fail "going back wrote the map"

# the start into the open cave: S saves at once
button_until 1 200 300 "no start marker in the cave" ink_over 40 150 290 250 340
key_until_true s "S did not save the fixed map" map_changed "$MAP" "$WORK/before.zkm"
map_is "$MAP" start "" "200 300" || fail "start: $(map_field "$MAP" start)"
out=$(cd "$WORK/data" && "$BUILD_DIR/mapcheck" map.zkm 2>&1) || fail "mapcheck refused the saved map: $out"
case "$out" in *"map.zkm: 0 problems"*) ;; *) fail "mapcheck: $out" ;; esac

# F7: the list at any time (empty now); Escape closes it
key_until F7 "F7 showed no list" ink_over 100 130 130 700 152
key_until Escape "Escape did not close the list" box_gone

# the start in the ground again: Enter saves anyway
cp "$MAP" "$WORK/fixed.zkm"
button_until 1 200 650 "no start marker in the ground" ink_over 40 150 640 250 700
key_until s "S brought up no problem list" box_shown
cmp -s "$MAP" "$WORK/fixed.zkm" || fail "S wrote a map with a problem before the choice"
key_until_true Return "Enter did not save anyway" map_changed "$MAP" "$WORK/fixed.zkm"
out=$(cd "$WORK/data" && "$BUILD_DIR/mapcheck" map.zkm 2>&1)
rc=$?
[ "$rc" = 1 ] || fail "mapcheck exit status $rc on the map saved anyway: $out"
case "$out" in *"start (200, 650) is not inside the open cave"*) ;; *) fail "mapcheck: $out" ;; esac

# saved: Escape ends at once
xdotool keydown Escape
wait_editor_exit
xdotool keyup Escape
echo "check ok: problems listed before saving, a held S never answers, fixed and saved, saved anyway on Enter"
