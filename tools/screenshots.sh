#!/usr/bin/env bash
# screenshots.sh -- takes the screenshots that README and the AppStream
# metainfo show, from the real programs under a private Xvfb:
#
#   bash tools/screenshots.sh [BUILD_DIR [OUT_FOLDER [WHICH...]]]
#
# BUILD_DIR is the build folder (build), OUT_FOLDER where the pictures go
# (docs/ of the source tree), WHICH any of menu, briefing, play and editor
# (all four by default), so that one can be taken again alone, e.g.
#
#   bash tools/screenshots.sh build docs editor
#
# writes docs/screenshot-editor.png and leaves the other three as they are.
#
#   menu      the menu over the default cave, after 1 skipped the titles
#   briefing  the briefing of the Sketchbook campaign's first mission
#   play      the winning replay of the campaign's last mission, 16 seconds
#             into play (PLAY_AT)
#   editor    the editor on the map of Maps/ChainReaction, in the enemy mode,
#             with the whole map along the bottom
#
# The game and the editor run on a scratch copy of data/ with the shipped
# settings' drawing values (the radio asks a dead local address).  Pencil
# strokes tremble anew in every frame: two runs never give the same bytes.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build_dir=${1:-$source_dir/build}
out=${2:-$source_dir/docs}
shift $(($# < 2 ? $# : 2))
which=${*:-menu briefing play editor}
[ -x "$build_dir/game" ] && [ -x "$build_dir/editor" ] || {
    echo "screenshots.sh: no game and editor in $build_dir: build first" >&2
    exit 2
}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# the end-to-end tests' helpers: Xvfb, the scratch data, waits, looks
source "$source_dir/tests/e2e/common.bash" "$build_dir" "$source_dir"
source "$source_dir/tests/e2e/editor_common.bash"

wants() { case " $which " in *" $1 "*) return 0 ;; esac; return 1; }

# save WINDOW NAME: the window as docs/screenshot-NAME.png, without the
# time and the tool's notes
save() {
    import -display "$DISPLAY" -window "$1" -strip "png:$out/screenshot-$2.png" ||
        fail "could not take the $2 screenshot"
    echo "screenshot-$2.png: $(stat -c %s "$out/screenshot-$2.png") bytes"
}

# the briefing page: its prompt at the bottom, the list's "Back" gone
briefing_seen() {
    look && [ "$(dark_in "$SHOT" 420 716 610 742)" -gt 40 ] && [ "$(dark_in "$SHOT" 130 120 280 186)" -le 200 ]
}

# the list page: an entry's top edge at (512, 300) and "Back"
list_seen() {
    look && [ "$(dark_in "$SHOT" 470 262 554 272)" -gt 40 ] && [ "$(dark_in "$SHOT" 130 120 280 186)" -gt 200 ]
}

# a page wipes in over about a second: the picture is taken once it has
settle() {
    sleep 2
}

start_xvfb
make_data
write_config 1 64 5 2
PLAY_REPLAY="$source_dir/tests/replays/Campaigns-Sketchbook-5.dkr"
PLAY_AT=${PLAY_AT:-16}

if wants menu || wants briefing; then
    start_game
    hold_until 1 30 menu_seen || fail "no menu after 1"
    settle
    wants menu && save "$GAME_WIN" menu
    if wants briefing; then
        click_until 204 307 30 list_seen || fail "no campaign list after Campaigns"
        click_until 512 300 30 briefing_seen || fail "no briefing of the campaign's first mission"
        settle
        save "$GAME_WIN" briefing
    fi
    kill "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
fi

if wants play; then
    # the winning replay of the campaign's last mission, played in the
    # window: frames are paced, so PLAY_AT seconds into play is the same
    # moment on every run (a flak battery firing at the aircraft)
    make_message_log
    (cd "$WORK/data" && PATH="$WORK/bin:$PATH" exec "$BUILD_DIR/game" --replay "$PLAY_REPLAY") \
        >"$WORK/game.out" 2>&1 &
    GAME_PID=$!
    GAME_WIN=""
    wait_for 30 game_window_ready || fail "no window for the replay (output: $(tail -3 "$WORK/game.out"))"
    wait_for 60 in_play || fail "the replay did not start (output: $(tail -3 "$WORK/game.out"))"
    sleep "$PLAY_AT"
    game_running || fail "the replay ended before $PLAY_AT s: $(tail -3 "$WORK/game.out")"
    save "$GAME_WIN" play
    kill "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
fi

if wants editor; then
    start_editor "$WORK/data" --window Maps/ChainReaction/map.zkm
    skip_intro
    # the enemy mode with its panel, the camera moved on to the first fuse
    # of fuel depots (x 2606 to 2956): keypad 6 moves it 20 pixels a frame,
    # 62.5 frames a second, so 1.9 seconds take it to about 2400
    key_until 3 "no enemy mode panel" ink_over 500 724 100 1004 400
    # the whole map along the bottom, the part in view outlined
    key_until Tab "no overview strip" ink_over 1000 0 705 1023 767
    xdotool keydown KP_6
    sleep 1.9
    xdotool keyup KP_6
    let_go
    shoot "$EDITOR_WIN" "$WORK/editor.gray" || fail "no picture of the editor"
    save "$EDITOR_WIN" editor
    # nothing changed: Escape leaves at once
    xdotool keydown Escape
    wait_editor_exit
    xdotool keyup Escape
fi
echo "screenshots in $out"
