#!/usr/bin/env bash
# An installed copy (cmake --install into a scratch prefix: davovaz and
# davovaz-editor) used by a user with a home of their own and no XDG
# variables set, so that the defaults ~/.config/davovaz and
# ~/.local/share/davovaz are taken:
#   - the user's config.ini is read instead of the shipped one: its screen
#     mode 0 opens the full screen where the shipped one opens a window;
#   - a mission in the user's Maps/ is listed first and plays (its flat
#     floor is on the screen);
#   - the editor started with no path edits the user's copy of the default
#     map, made from the shipped one, and S saves there;
#   - the game flies the user's map as its default map;
#   - the installed data folder is byte for byte what was installed.
set -u
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/editor_common.bash"

start_xvfb
make_data
make_message_log

PREFIX="$WORK/prefix"
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -3 "$WORK/install.log")"
DATA="$PREFIX/share/davovaz"
export HOME="$WORK/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME"
MINE="$HOME/.local/share/davovaz"
SETTINGS="$HOME/.config/davovaz/config.ini"

data_sums() { (cd "$DATA" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
data_sums >"$WORK/data.before"

# runs an installed game from / and waits for its window
play_installed() {
    (cd / && PATH="$WORK/bin:$PATH" exec "$PREFIX/bin/davovaz") >"$WORK/game.out" 2>&1 &
    GAME_PID=$!
    GAME_WIN=""
    wait_for 30 game_window_ready || fail "no window of the installed game (output: $(tail -3 "$WORK/game.out"))"
    game_running || fail "the installed game left at start (output: $(tail -3 "$WORK/game.out"))"
}

# the floor of the flat test maps: a row of ink at 600 across the page
floor=0
flat_floor() { look && floor=$(ask band "$SHOT" 596 612) && [ "$floor" -ge 1000 ]; }

# ------------------------------------------------ the user's settings
# the settings of write_config, but in the user's folder; the shipped file
# opens a window
mkdir -p "$(dirname "$SETTINGS")"
write_config 0 64 5 2
mv "$WORK/data/config.ini" "$SETTINGS"
full_window() {
    local size
    size=$(xdotool getwindowgeometry --shell "$GAME_WIN" 2>/dev/null | awk -F= '/WIDTH/ {w = $2} /HEIGHT/ {h = $2} END {print w "x" h}')
    [ "$size" = "${XVFB_SCREEN:-1280x1024x24}" ] || [ "${size}x24" = "${XVFB_SCREEN:-1280x1024x24}" ]
}
play_installed
wait_for 30 full_window || fail "the user's screen mode 0 did not open the full screen"
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""
echo "the user's config.ini: full screen"

# from here on a window, for the pictures of the page
write_config 1 64 5 2
mv "$WORK/data/config.ini" "$SETTINGS"

# ------------------------------------------------ the user's own mission
write_mission "$MINE/Maps/Mine" 300 560 15000 300 600
write_page "$MINE/Maps/Mine/mission.bri" 0 "MY OWN MISSION"
write_page "$MINE/Maps/Mine/mission.dbri" 0 "MY OWN DEBRIEFING"
list_seen() {
    look && [ "$(dark_in "$SHOT" 470 262 554 272)" -gt 40 ] && [ "$(dark_in "$SHOT" 130 120 280 186)" -gt 200 ]
}
# the briefing wiped in whole: its one line in row 0, the prompt, a white right half
my_briefing() {
    look && [ "$(dark_in "$SHOT" 380 50 644 74)" -gt 30 ] && [ "$(dark_in "$SHOT" 420 716 610 742)" -gt 40 ] &&
        [ "$(dark_in "$SHOT" 700 100 1020 560)" -le 40 ]
}
play_installed
hold_until 1 30 menu_seen || fail "no menu"
click_until 204 460 30 list_seen || fail "no mission list after Single Mission"
click_until 512 300 30 my_briefing || fail "the first entry is not the user's mission (no briefing in row 0)"
tap_until k 60 in_play || fail "no play after a key on the user's briefing"
wait_for 30 flat_floor || fail "the user's mission is not the one flown ($floor columns of floor)"
leave_game
echo "the user's mission: listed first, briefed and flown"

# ------------------------------------------------ the editor's default map
[ ! -e "$MINE/map.zkm" ] || fail "the user's map exists before the editor ran"
EDITOR_PROGRAM="$PREFIX/bin/davovaz-editor" start_editor / --window
wait_until "the editor made no copy of the shipped map" test -s "$MINE/map.zkm"
cmp -s "$MINE/map.zkm" "$DATA/map.zkm" || fail "the user's first map is not the shipped one"
skip_intro
key_until 2 "no line mode" true
drag 1 100,400 300,400 500,400 700,400
wait_shot "no ground line at row 400" ink_over 300 150 390 650 412
saved() { map_changed "$MINE/map.zkm" "$DATA/map.zkm" && map_near "$MINE/map.zkm" ground 400 398 402; }
# S checks the map first; should the new ground upset a check, Enter on
# the list of problems saves anyway
press s
wait_until "S (and Enter on its problems) did not save into the user's map" tap_then Return saved
xdotool keydown Escape
wait_editor_exit
xdotool keyup Escape
echo "the editor: edits and saves $MINE/map.zkm"

# ------------------------------------------------ the game's default map
write_flat_map 300 300
cp "$WORK/data/map.zkm" "$MINE/map.zkm"
play_installed
enter_play
wait_for 30 flat_floor || fail "the game does not fly the user's map as its default ($floor columns of floor)"
leave_game
echo "the game: flies the user's map"

# ------------------------------------------------ nothing written to the data
data_sums >"$WORK/data.after"
diff "$WORK/data.before" "$WORK/data.after" >"$WORK/data.diff" ||
    fail "the installed data folder changed: $(head -4 "$WORK/data.diff" | tr '\n' ' ')"
[ ! -s "$WORK/messages" ] || fail "messages were shown: $(tr '\n' '|' <"$WORK/messages")"
echo "installed for a user ok"
