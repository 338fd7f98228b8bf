#!/usr/bin/env bash
# Started outside its data folder, the game finds its data and runs: from
# the build folder it takes the source tree it was built from, named by
# DAVOVAZ_DATA it takes that folder, and installed with cmake --install into
# a prefix (as davovaz) it takes the data installed beside it, from any
# working folder.  (The /usr layout is the Debian package's, tested by
# tests/install/package.sh.)
set -u
source "$(dirname "$0")/common.bash"

start_xvfb
make_data
write_config 1 64 5 2
write_flat_map 300 300
mkdir -p "$WORK/elsewhere"

# runs a game program from a folder, flies the map in memory and leaves
play_from() {
    local program=$1 folder=$2
    (cd "$folder" && PATH="$WORK/bin:$PATH" exec "$program") >"$WORK/game.out" 2>&1 &
    GAME_PID=$!
    GAME_WIN=""
    wait_for 30 game_window_ready || fail "$program from $folder: no window (output: $(tail -3 "$WORK/game.out"))"
    game_running || fail "$program from $folder: left at start (output: $(tail -3 "$WORK/game.out"))"
    enter_play
}

# named by the environment: the scratch data, whose map is the flat cave.
# Play has been seen (enter_play); the aircraft starts high above the
# floor and may already have landed hard on it, which shortens the hull
# gauge that in_play looks for: the floor alone tells the map.
floor=0
flat_floor() { look && floor=$(ask band "$SHOT" 596 612) && [ "$floor" -ge 1000 ]; }
DAVOVAZ_DATA="$WORK/data" play_from "$BUILD_DIR/game" "$WORK/elsewhere"
wait_for 30 flat_floor || fail "DAVOVAZ_DATA: not the flat cave of the scratch data ($floor columns of floor)"
leave_game
echo "DAVOVAZ_DATA: the scratch data's flat cave, left with status 0"

# from the build folder with nothing named: the source tree's default map
# (its first screen has a ceiling; the flat cave has none)
ceiling=0
source_map() { in_play && ceiling=$(ask band "$SHOT" 10 200) && [ "$ceiling" -ge 600 ]; }
play_from "$BUILD_DIR/game" "$WORK/elsewhere"
wait_for 30 source_map || fail "from the build: not the default map of the source tree ($ceiling columns of ceiling)"
leave_game
echo "from the build folder: the source tree's default map, left with status 0"

# installed into a prefix other than /usr: the game (build target game) as
# bin/davovaz, the editor (editor) as bin/davovaz-editor, the map checker
# as bin/davovaz-mapcheck, the data in share/davovaz/ with its own copy of
# the font and the font's licence; the game takes the data beside it,
# whatever the working folder
cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -3 "$WORK/install.log")"
for p in davovaz davovaz-editor davovaz-mapcheck; do
    [ -x "$WORK/prefix/bin/$p" ] || fail "no installed $p"
done
[ "$(ls "$WORK/prefix/bin")" = "$(printf 'davovaz\ndavovaz-editor\ndavovaz-mapcheck')" ] ||
    fail "bin/ holds more than our programs: $(ls "$WORK/prefix/bin" | tr '\n' ' ')"
[ -f "$WORK/prefix/share/davovaz/fonts/test.ttf" ] && [ ! -L "$WORK/prefix/share/davovaz/fonts/test.ttf" ] &&
    [ -s "$WORK/prefix/share/davovaz/fonts/LICENSE-Humor-Sans.txt" ] && [ -s "$WORK/prefix/share/davovaz/map.zkm" ] ||
    fail "the installed data lacks its copy of the font, the font's licence or the default map"
# the installed default map made flat: it is the one the game must fly
cp "$WORK/data/map.zkm" "$WORK/prefix/share/davovaz/map.zkm"
play_from "$WORK/prefix/bin/davovaz" /
wait_for 30 flat_floor || fail "installed: not the installed data's map ($floor columns of floor)"
leave_game
echo "installed: davovaz runs from / on the data installed beside it, left with status 0"

echo "data folder ok"
