#!/usr/bin/env bash
# The settings page: "Settings" on the main page opens it, a click chooses
# the stroke jitter, Right held (the X server's key repeat on) raises it
# with the preview showing it at once, and Escape goes back to the menu.
# The user's config.ini ($HOME/.config/davovaz/config.ini, no XDG_*
# variables) is then the shipped file with that one value changed and the
# added settings after its station, the shipped file untouched; started
# again, the game draws with the jitter the page set.  An empty file of the
# user's is not used, with a message, and values past their ranges are
# read within them, with a message.
set -u
source "$(dirname "$0")/common.bash"

export HOME="$WORK/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME"
MINE="$HOME/.config/davovaz/config.ini"

start_xvfb repeat
make_data
write_config 1 64 5 2
write_flat_map 300 300
cp "$WORK/data/config.ini" "$WORK/shipped.ini"

# the flat cave's floor is drawn at row 600 behind the menu, each stroke's
# ends lower by up to the stroke jitter less one: below row 614 only with a
# jitter over 14.  Looked at clear of the buttons, however much they
# tremble (232 columns).
deep=0
floor_deep() {
    look && deep=$(($(ask cols "$SHOT" 400 614 500 640) + $(ask cols "$SHOT" 890 614 1020 640)))
}

# the page: the names of its first lines, where the main page has nothing
settings_seen() { look && [ "$(dark_in "$SHOT" 420 96 560 250)" -ge 300 ]; }
# the stroke jitter's line (the sixth, its text at row 246) chosen: the
# left edge of the box around it, and none around the first line
stroke_chosen() {
    look && [ "$(dark_in "$SHOT" 404 246 416 262)" -ge 10 ] && [ "$(dark_in "$SHOT" 404 96 416 112)" -le 2 ]
}
# the preview's level stroke (row 300) reaching below row 322: a jitter of
# 23 or more
wide=0
preview_wide() { look && wide=$(ask cols "$SHOT" 70 322 310 334) && [ "$wide" -ge 40 ]; }
# back on the main page (whose buttons now tremble too much for
# menu_seen): the lines gone, the settings written
page_left() { [ -f "$MINE" ] && look && [ "$(dark_in "$SHOT" 420 96 560 250)" -le 10 ]; }

# with the shipped settings the floor stays above row 614
start_game
hold_until 1 30 menu_seen || fail "no menu after 1 (output: $(tail -3 "$WORK/game.out"))"
floor_deep || fail "no picture of the menu"
[ "$deep" -le 10 ] || fail "with a jitter of 5 the floor reaches below row 614 in $deep columns"
shallow=$deep

click_until 682 307 30 settings_seen || fail "\"Settings\" did not open the settings page"
click_until 440 256 30 stroke_chosen || fail "a click on \"Stroke jitter\" did not choose it"
hold_until Right 30 preview_wide || fail "Right held: the preview's stroke reaches below row 318 in $wide columns"
hold_until Escape 30 page_left || fail "Escape did not leave the page and write $MINE"

# the user's file: the shipped lines, the stroke jitter's changed, then the
# fifteen added settings each after its comment
[ -f "$MINE" ] || fail "no $MINE after the settings page: $(ls -R "$HOME")"
cmp -s "$WORK/shipped.ini" "$WORK/data/config.ini" || fail "the shipped config.ini was changed"
check=$(python3 - "$WORK/shipped.ini" "$MINE" <<'PY'
import sys
shipped = open(sys.argv[1]).read().split('\n')[:-1]
mine = open(sys.argv[2]).read().split('\n')[:-1]
n = len(shipped)
if len(mine) != n + 30:
    sys.exit('%d lines, expected %d' % (len(mine), n + 30))
for i, (a, b) in enumerate(zip(shipped, mine)):
    if i != 3 and a != b:
        sys.exit('line %d is %r, shipped %r' % (i + 1, b, a))
jitter = int(mine[3])
if not 23 <= jitter <= 30:
    sys.exit('stroke jitter %d' % jitter)
tail = mine[n:]
if not all(c.startswith('// ') and not v.startswith('//') for c, v in zip(tail[0::2], tail[1::2])):
    sys.exit('added lines are not comment and value pairs: %r' % tail)
if tail[0::2][0].find('Window scale') < 0 or tail[1::2][:3] != ['1', '100', '25']:
    sys.exit('added settings out of order: %r' % tail[:6])
print(jitter)
PY
) || fail "the user's config.ini: $check"
jitter=$check
click_until 204 614 30 game_gone || fail "the game did not leave after Exit Davovaz"
game_status_ok

# started again: the menu's floor drawn with the jitter kept
start_game
floor_far() { floor_deep && [ "$deep" -ge 150 ]; }
hold_until 1 30 floor_far || fail "after a restart the floor reaches below row 614 in $deep of 232 columns (jitter $jitter)"
click_until 204 614 30 game_gone || fail "the game did not leave after Exit Davovaz"
game_status_ok
# a user's file that is empty is not used: a message says so and the
# shipped settings open a window; one whose stroke jitter is 1000 and
# effects volume 3000000000 is read within the page's ranges, said once
windowed() {
    [ "$(xdotool getwindowgeometry --shell "$GAME_WIN" 2>/dev/null | awk -F= '/WIDTH/ {w = $2} /HEIGHT/ {h = $2} END {print w "x" h}')" = 1024x768 ]
}
said() { answer_messages; grep -qF "$1" "$WORK/messages"; }
for case in empty clamped; do
    if [ "$case" = empty ]; then
        : >"$MINE"
        expected="Cannot use your settings ~/.config/davovaz/config.ini: it is empty. The shipped settings are used."
    else
        printf '1\n64\n1000\n2\n0\n1\n3000000000\n' >"$MINE"
        expected="Settings in ~/.config/davovaz/config.ini outside the ranges of the settings page are brought within them: stroke jitter 1000 is 30, effects volume 3000000000 is 100."
    fi
    make_message_log
    launch_game
    wait_for 30 said "$expected" || fail "$case file: no message '$expected' (messages: $(tr '\n' '|' <"$WORK/messages"))"
    GAME_WIN=""
    wait_for 30 game_window_ready || fail "$case file: no game window after the message (output: $(tail -3 "$WORK/game.out"))"
    wait_for 30 windowed || fail "$case file: the game did not open its 1024 x 768 window"
    [ "$(wc -l <"$WORK/messages")" = 1 ] || fail "$case file: messages: $(tr '\n' '|' <"$WORK/messages")"
    kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
done

echo "settings ok: stroke jitter 5 -> $jitter kept in $MINE; the menu's floor below row 614 in $shallow of 232 columns before, $deep after the restart; an empty file and values past their ranges said"
