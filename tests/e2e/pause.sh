#!/usr/bin/env bash
# The pause in the real window, with key repeat on as on a player's desktop:
# P freezes the page (two pictures taken a second apart are the same, and
# "Paused" stands in the middle), a P held long enough to repeat is still one
# press, and P again brings play back (the page changes again).  The moment
# of lost focus of F11's switch to the full screen and back pauses nothing;
# another program taking the keyboard does pause play.
set -u
XVFB_SCREEN=1920x1080x24
source "$(dirname "$0")/common.bash"

# the page, window or full screen
look() {
    look_scaled
}

start_xvfb repeat
make_data
write_config 1 64 3 2
write_flat_map 300 592
start_game
enter_play

# the two lines of the paused page stand around the middle of the page,
# where the open sky of this map has no ink
text_ink=0
paused_seen() {
    look || return 1
    text_ink=$(dark_in "$SHOT" 380 320 644 420)
    [ "$text_ink" -gt 300 ]
}
sky_clear() {
    look || return 1
    text_ink=$(dark_in "$SHOT" 380 320 644 420)
    [ "$text_ink" -lt 50 ]
}
wait_for 30 sky_clear || fail "ink in the middle of the page before any pause ($text_ink)"

# pixels that differ between two pictures of the whole page
pixels_changed() {
    python3 "$SHOT_PY" diff "$1" "$2" 1024 768 0 767
}

# play never shows the same page twice: the pencil trembles
changed=0
pages_differ() {
    shoot_scaled "$GAME_WIN" "$WORK/a.gray" || return 1
    sleep 0.3
    shoot_scaled "$GAME_WIN" "$WORK/b.gray" || return 1
    changed=$(pixels_changed "$WORK/a.gray" "$WORK/b.gray")
    [ "$changed" -gt 0 ]
}
wait_for 30 pages_differ || fail "the page of play did not change ($changed pixels)"

# P held past the first repeat: one press, the game stays paused
key_down p
wait_for 30 paused_seen || fail "no paused page after P ($text_ink dark pixels in its middle)"
sleep 1.5
key_up p

same=-1
pages_same() {
    shoot_scaled "$GAME_WIN" "$WORK/a.gray" || return 1
    sleep 1
    shoot_scaled "$GAME_WIN" "$WORK/b.gray" || return 1
    same=$(pixels_changed "$WORK/a.gray" "$WORK/b.gray")
    [ "$same" = 0 ]
}
wait_for 30 pages_same || fail "the paused page still changes ($same pixels between two pictures)"
paused_seen || fail "the repeats of a held P went on with play ($text_ink dark pixels in the middle)"

# P again: play goes on, the page changes and the lines are gone
key_down p
wait_for 30 sky_clear || fail "still paused after P again ($text_ink dark pixels in the middle)"
key_up p
wait_for 30 pages_differ || fail "the page did not change after the pause ($changed pixels)"

# F11 to the full screen and back: each switch hides the window for a
# moment, and the focus goes with it; play goes on through both
playing_on() {
    in_mode "$1" sky_clear && pages_differ
}
key_down F11
wait_for 30 in_mode full true || fail "F11 did not give the full screen"
key_up F11
stays_for 4 playing_on full || fail "the switch to the full screen paused play ($text_ink, $changed)"
key_down F11
wait_for 30 in_mode window true || fail "F11 did not give the window back"
key_up F11
stays_for 4 playing_on window || fail "the switch back to the window paused play ($text_ink, $changed)"

# another program takes the keyboard: play pauses, and stays paused when the
# game has the keyboard back, until P
"$XMESSAGE" -name other "another program" >/dev/null 2>&1 &
OTHER_PID=$!
other_focused() {
    local w
    w=$(xdotool search --name '^other$' 2>/dev/null | head -n 1)
    [ -n "$w" ] && xdotool windowfocus "$w" 2>/dev/null && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ]
}
wait_for 30 other_focused || fail "the other program's window did not take the keyboard"
wait_for 30 paused_seen || fail "no pause when another window took the keyboard ($text_ink)"
kill "$OTHER_PID" 2>/dev/null
wait_for 30 game_window_ready || fail "the game did not get the keyboard back"
stays_for 3 paused_seen || fail "play went on by itself once the keyboard was back ($text_ink)"
key_down p
wait_for 30 sky_clear || fail "still paused after P ($text_ink dark pixels in the middle)"
key_up p

stop_game
echo "pause: ok"
