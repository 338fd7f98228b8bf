#!/usr/bin/env bash
# F5 flies the map in the game at once: the editor writes the map as it is
# to a scratch file in $TMPDIR and starts the game beside it on that file;
# the game shows the map in play; Escape there ends the game, and the
# editor is back as it was, its change still unsaved (Escape asks), the
# scratch file gone.  A file that is no map is refused by game --fly before
# any window opens.  Key repeat is on.
set -u
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/editor_common.bash"

start_xvfb repeat
make_data
write_config 1 64 5 2 # the game in a window
write_flat_map 300 300
MAP="$WORK/data/map.zkm"
cp "$MAP" "$WORK/before.zkm"
mkdir -p "$WORK/tmp" "$WORK/config" "$WORK/user"
export TMPDIR="$WORK/tmp" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/user"

question_shown() { ink_over 1000 400 280 792 560 "$1"; }

# a file that is no map: the game refuses it before any window opens
printf 'no map' >"$WORK/junk.zkm"
out=$(cd "$WORK/data" && DISPLAY= "$BUILD_DIR/game" --fly "$WORK/junk.zkm" 2>&1)
rc=$?
[ "$rc" = 2 ] || fail "game --fly on a file that is no map: exit status $rc ($out)"
case "$out" in *"the map $WORK/junk.zkm is refused: not a compressed map"*) ;; *) fail "game --fly: $out" ;; esac

start_editor "$WORK/data" --window
skip_intro # leaves the pixel mode selected
# a change, not saved: the ground at column 700 raised to row 450
button_until 1 700 450 "no ground point at (700, 450)" ink_over 3 696 448 712 462

# the game's window over the editor's; its pid is the editor's child
game_child() { pgrep -P "$EDITOR_PID" | head -n 1; }
game_up() {
    FLY_PID=$(game_child)
    [ -n "$FLY_PID" ] || return 1
    GAME_WIN=$(xdotool search --onlyvisible --name '^Davovaz$' 2>/dev/null | head -n 1)
    [ -n "$GAME_WIN" ]
}
xdotool keydown F5
wait_until "F5 started no game window" game_up
xdotool keyup F5
scratch=$(ls "$WORK/tmp"/davovaz-flight-*/map.zkm 2>/dev/null)
[ -n "$scratch" ] || fail "no scratch map in \$TMPDIR while the game flies"
tr '\0' '\n' <"/proc/$FLY_PID/cmdline" | sed -n 2p | grep -qx -- --fly || fail "the game was not started with --fly"
map_is "$scratch" ground 700 450 || fail "the scratch map lacks the change: ground 700 is $(map_field "$scratch" ground 700)"
cmp -s "$MAP" "$WORK/before.zkm" || fail "F5 wrote the map's own file"

# the game plays the map (its gauges, also once the aircraft is down)
wait_for 40 playing || fail "the game shows no play"

# Escape in the game (the pointer over its window) ends it
xdotool mousemove --window "$GAME_WIN" 512 400
game_ended() { ! kill -0 "$FLY_PID" 2>/dev/null; }
xdotool keydown Escape
wait_until "Escape did not end the game" game_ended
sleep 0.5 # held on, repeating, after the game has gone
xdotool keyup Escape
let_go

# the editor as it was: its page with the change, no question asked by the
# Escape that ended the game, the scratch file gone
xdotool mousemove --window "$EDITOR_WIN" 512 700
wait_shot "the editor's page is not back" editor_shown
wait_shot "the change is not on the editor's page" ink_over 3 696 448 712 462
shot_passes question_shown && fail "the Escape that ended the game asked to leave the editor"
[ -z "$(ls "$WORK/tmp")" ] || fail "the scratch map is left: $(ls "$WORK/tmp")"
grep -q "flew $scratch: left" "$WORK/editor.out" || fail "the game did not say how the flight ended: $(cat "$WORK/editor.out")"

# unsaved still: Escape asks; N leaves without writing
key_until Escape "Escape did not ask: the change was lost" question_shown
xdotool keydown n
wait_editor_exit
xdotool keyup n
cmp -s "$MAP" "$WORK/before.zkm" || fail "the map's own file was written"
echo "fly ok: F5 flew the map in the game, Escape there came back to the editor as it was"
