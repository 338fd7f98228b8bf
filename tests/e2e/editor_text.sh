#!/usr/bin/env bash
# A map named on the command line is found from the folder the editor was
# started in, although the editor runs in its data folder.  In the text
# mode a click places a text event and the right button types its text,
# shown as it is typed, with non-ASCII letters kept as UTF-8 and an emoji
# (which the keyboard layer can only pass on as "^") left out, not stored
# as "^"; Ctrl+Z and Ctrl+Y undo and redo the typing.  F11 takes the full
# screen (the page scaled to 1280 x 960 between bars on this 1280 x 1024
# screen), where the clicks land where the page shows them; Alt+Enter in
# the middle of the typing goes back to the window and leaves the typing as
# it was.
set -u
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/editor_common.bash"

start_xvfb
make_data
mkdir -p "$WORK/elsewhere"
cp "$WORK/data/map.zkm" "$WORK/default.zkm"
MAP="$WORK/elsewhere/my.zkm"
export DAVOVAZ_DATA="$WORK/data"

# the status line under the map, and the typing line above it
status_shown() { ink_over 100 5 715 500 767 "$1"; }
typing_shown() { ink_over 60 5 735 700 767 "$1"; }

# the letters typed below that the keyboard lacks get keys of their own
python3 "$SOURCE_DIR/tests/e2e/keymap.py" "ö😀" || fail "the keyboard map could not be extended"
start_editor "$WORK/elsewhere" --window my.zkm
skip_intro

scaled_full() { full_screen_shown && [ "$PAGE_BOX" = "0 32 1280 960" ] && editor_shown "$1"; }
key_until F11 "F11 did not give the full screen with the page at 1280x960" scaled_full
echo "F11: the editor on the full screen, the page at $PAGE_BOX"

key_until 5 "no text mode panel" ink_over 300 724 100 1004 400
button_until 1 300 300 "no text event placed" ink_over 40 250 300 350 330
button_until 3 300 300 "typing did not start" typing_shown
wait_shot "the placed text was not emptied for typing" ink_under 5 250 300 350 330
xdotool type --delay 60 "Höhle 7"
wait_shot "the text does not show while typed" ink_over 30 300 298 360 330
in_window() { ! full_screen_shown && [ "$MODE" = window ] && typing_shown "$1"; }
xdotool keydown Alt_L
key_until Return "Alt+Enter did not bring the window back with the typing" in_window
xdotool keyup Alt_L
xdotool type --delay 60 " 😀ist tief"
wait_shot "the text does not show while typed" ink_over 60 340 298 390 330
xdotool key Return
wait_shot "the typing line stayed after Enter" ink_under 5 5 735 700 767

# the status line shows for two seconds: S is held until the file is
# written and the line is seen
saved_and_said() { [ -s "$MAP" ] && status_shown "$1"; }
key_until s "S did not write my.zkm and say so" saved_and_said
[ "$(map_field "$MAP" tevent 0)" = "Höhle 7 ist tief" ] || fail "text event 0 is '$(map_field "$MAP" tevent 0)'"
cmp -s "$WORK/data/map.zkm" "$WORK/default.zkm" || fail "the data folder's map.zkm was written"

# the checks' list over the map: its first line, and nothing else from the
# list down to its buttons
check_list_up() { ink_over 100 130 130 700 152 "$1" && ink_under 5 150 200 880 460 "$1"; }

# Ctrl+KEY, then S: the text event 0 saved must read TEXT, and the page
# must pass CHECK over the end of the long text
ctrl_then_save() {
    local k=$1 text=$2
    shift 2
    cp "$MAP" "$WORK/prev.zkm"
    xdotool keydown ctrl
    key_until "$k" "Ctrl+$k did not act" "$@"
    xdotool keyup ctrl
    let_go
    if [ "$text" = TEST ]; then
        # the text every new label starts with: the checks list it first
        # (a white box over the map, the label's place included), and
        # Enter saves anyway
        key_until s "S listed no problem after Ctrl+$k" check_list_up
        key_until_true Return "Enter did not save after Ctrl+$k" map_changed "$MAP" "$WORK/prev.zkm"
    else
        key_until_true s "S did not save after Ctrl+$k" map_changed "$MAP" "$WORK/prev.zkm"
    fi
    [ "$(map_field "$MAP" tevent 0)" = "$text" ] || fail "after Ctrl+$k text event 0 is '$(map_field "$MAP" tevent 0)'"
}

# Ctrl+Z: back to the placed event with its first text; Ctrl+Y: again
ctrl_then_save z "TEST" ink_under 5 340 298 390 330
ctrl_then_save y "Höhle 7 ist tief" ink_over 60 340 298 390 330

xdotool keydown Escape
wait_editor_exit
xdotool keyup Escape
echo "text ok: my.zkm beside the start folder holds 'Höhle 7 ist tief' (typed across Alt+Enter), undone and redone"
