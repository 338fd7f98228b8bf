#!/usr/bin/env bash
# Moving round a full-length map in the editor, with key repeat on: a map
# named on the command line opens straight on the editing page; F1 or ?
# lists the keys, Escape or a click closes the list; the wheel
# and a middle-button drag move the view; Tab shows the whole map along the
# bottom and a click there goes there; Home goes back to the start; Right
# held (repeating) reaches the far end within seconds; nothing of this
# changes the map, so Escape leaves at once.
set -u
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/editor_common.bash"

start_xvfb repeat
make_data
# a map of the longest length (its end at 262144, its last column 263167): a
# flat floor at row 600 with three shelves at row 200, 100 columns wide: A
# from 3000, B from 131000, C from 262700 (on the last screen, 262144 on)
MAP_END=262144 write_cave_map 100 300 "600,3000:200,3100:600,131000:200,131100:600,262700:200,262800:600" 0
cp "$WORK/data/map.zkm" "$WORK/before.zkm"

# a shelf's top drawn at page x0..x1 (row 200), or none there
shelf_at() { ink_over 40 "$1" 190 "$2" 212 "$3"; }
no_shelf_at() { ink_under 5 "$1" 190 "$2" 212 "$3"; }

start_editor "$WORK/data" --window map.zkm
shot_passes editor_shown || fail "the editor did not open straight on its page"
wait_shot "a shelf is in view at the start" no_shelf_at 0 1023

# F1 lists the keys over the map, Escape closes the list (and only that);
# "?" typed opens it too, and a click closes it
help_shown() { ink_over 3000 60 150 960 420 "$1"; }
help_gone() { ink_under 20 60 150 960 420 "$1"; }
key_until F1 "F1 did not show the keys" help_shown
key_until Escape "Escape did not close the key list" help_gone
kill -0 "$EDITOR_PID" 2>/dev/null || fail "Escape over the key list ended the editor"
xdotool type --delay 60 '?'
wait_shot "? did not show the keys" help_shown
button_until 1 500 300 "a click did not close the key list" help_gone

# ten notches of the wheel toward the user: 2560 columns on, A at 440..540
xdotool click --repeat 10 --delay 60 5
wait_shot "the wheel did not bring shelf A to 440..540" shelf_at 450 530

# the map follows a middle-button drag 200 to the left: A at 240..340
drag 2 600,400 550,400 500,400 450,400 400,400
both() { shelf_at 250 330 "$1" && no_shelf_at 450 530 "$1"; }
wait_shot "the middle-button drag did not bring shelf A to 240..340" both

# Tab: the strip along the bottom, 257 columns a pixel: its point 510
# stands for column 131070, the view goes to 130558, B at 442..542
key_until Tab "no strip along the bottom" ink_over 1000 0 705 1023 767
b_only() { shelf_at 450 530 "$1" && no_shelf_at 200 400 "$1"; }
button_until 1 510 740 "a click on the strip did not bring shelf B to 442..542" b_only

# Home, then Right held with the X key repeat: the view speeds up to the
# last view (262144, the last column at the page's right edge), C at 556..656
key_until Home "Home did not go back to the start" no_shelf_at 0 1023
t0=$(date +%s%N)
xdotool keydown Right
# C in view and the strip's outline of the view at its right end (rows
# clear of the goal's mark): shelf A passing by looks like C alone
at_far_end() { shelf_at 566 646 "$1" && no_shelf_at 0 500 "$1" && no_shelf_at 700 1000 "$1" && ink_over 8 1016 740 1023 750 "$1"; }
wait_shot "Right held did not reach shelf C at the map's far end" at_far_end
xdotool keyup Right
held_ms=$((($(date +%s%N) - t0) / 1000000))
let_go

# nothing changed: Escape leaves without asking, the file as it was
xdotool keydown Escape
wait_editor_exit
xdotool keyup Escape
cmp -s "$WORK/data/map.zkm" "$WORK/before.zkm" || fail "moving round wrote the map"
echo "editor view ok: straight start, wheel, middle drag, strip click, Home; Right held to the far end in $held_ms ms (with the screenshots)"
