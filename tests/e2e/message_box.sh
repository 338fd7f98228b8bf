#!/usr/bin/env bash
# A message box under a window manager (openbox): a click on the game's
# window, frozen while the box waits, leaves the box above it, and a long
# text (a damaged progress file deep in the user's folders) is broken into
# lines of at most 90 characters, the path shortened in its middle, the
# reason's last words kept.  The text is also said on the terminal after
# the program's name.
set -u
source "$(dirname "$0")/common.bash"

command -v openbox >/dev/null || fail "openbox is not installed"
start_xvfb
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
trap 'kill $WM_PID 2>/dev/null; cleanup' EXIT
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_for 30 wm_ready || fail "openbox did not start: $(tail -3 "$WORK/openbox.log")"

make_data
# a user's data folder deep enough that the path is wider than a box's line
export XDG_DATA_HOME="$WORK/xdg-data/a-folder-with-a-rather-long-name/and-another-one-below-it/and-a-third"
mkdir -p "$XDG_DATA_HOME/davovaz"
printf 'not a progress file at all\n' >"$XDG_DATA_HOME/davovaz/progress.txt"

# the stand-in notes each box's text as it is given, lines and all
mkdir -p "$WORK/bin"
cat >"$WORK/bin/xmessage" <<STANDIN
#!/bin/sh
for text; do :; done
printf '%s' "\$text" >"$WORK/box.txt"
exec "$XMESSAGE" "\$@"
STANDIN
chmod +x "$WORK/bin/xmessage"

launch_game
box_open() { BOX=$(xdotool search --classname '^davovaz-message' 2>/dev/null | head -n 1); [ -n "$BOX" ]; }
wait_for 60 box_open || fail "no message box (output: $(tail -3 "$WORK/game.out"))"
GAME_WIN=$(find_window Davovaz)
[ -n "$GAME_WIN" ] || fail "no game window"

# the box is stacked above the game's window (the window manager's list,
# bottom to top, names the clients: the game's window or its parent)
box_above() {
    local order game_at=-1 box_at=-1 i=0 id
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    for id in $order; do
        [ $((id)) = $((BOX)) ] && box_at=$i
        [ $((id)) = $((GAME_WIN)) ] && game_at=$i
        i=$((i + 1))
    done
    [ "$box_at" -ge 0 ] && [ "$game_at" -ge 0 ] && [ "$box_at" -gt "$game_at" ]
}
wait_for 20 box_above || fail "the box is not above the game: $(xprop -root _NET_CLIENT_LIST_STACKING), box $BOX, game $GAME_WIN"
# a click on the game's window, away from the box
xdotool mousemove --window "$GAME_WIN" 30 30 click 1
stays_for 3 box_above || fail "a click on the game's window put it over the box: $(xprop -root _NET_CLIENT_LIST_STACKING), box $BOX, game $GAME_WIN"

# the text: lines of at most 90 characters, all of it there
[ -s "$WORK/box.txt" ] || fail "the box's text was not noted"
long=$(awk 'length($0) > 90' "$WORK/box.txt")
[ -z "$long" ] || fail "lines wider than the box: $long"
[ "$(wc -l <"$WORK/box.txt")" -ge 2 ] || fail "the text is on one line: $(cat "$WORK/box.txt")"
flat=$(tr '\n' ' ' <"$WORK/box.txt")
case "$flat" in "Your progress "*"/.../"*"progress.txt "*"progress.txt.damaged-1, and play goes on from no progress."*) ;;
    *) fail "the box says: $flat" ;; esac
grep -q "^davovaz: Your progress " "$WORK/game.out" || fail "not said on the terminal: $(tail -3 "$WORK/game.out")"

answer_messages
game_running || fail "the game left after the box"
echo "the message box stays above the game's window; its text in $(wc -l <"$WORK/box.txt") lines"
