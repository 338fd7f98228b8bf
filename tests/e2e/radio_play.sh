#!/usr/bin/env bash
# The radio in the real game: a local Icecast2 station plays a tone; the
# radio line shows the buffer filling, then the station's name; the game's
# sound device receives the tone, also while a blocking message box is
# open; a station whose source drops and comes back is reopened; an Ogg
# Vorbis station plays too, over https; Escape ends the game promptly.  Prints the
# processor share of the radio's threads and the longest frame period.
set -u
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/radio_common.bash"

radio_setup
port=$(station_start "$STATION") || fail "no Icecast2"
station_feed "$STATION" tone.mp3 mp3 440 "Pencil Test FM" || fail "no MP3 mount"
station_feed "$STATION" tone.ogg ogg 660 "Pencil Test Ogg" || fail "no Ogg mount"

# run 1: an MP3 station, and a map that does not load: its message box
# blocks the main thread while the radio opens and plays
radio_config "http://127.0.0.1:$port/tone.mp3"
cp "$WORK/data/map.zkm" "$WORK/map.zkm.good"
echo "not a map" >"$WORK/data/map.zkm"
radio_start_game "$WORK/home"
radio_wait 10 message_up || fail "no message box about the map"
radio_wait 20 radio_shown "Pencil Test FM" || fail "no station name: $(grep radio: "$WORK/game.out")"
grep -q "^radio: buffering\.\.\. [0-9]*%$" "$WORK/game.out" || fail "no buffering progress shown"
radio_wait 10 tone_in "$WORK/sound.raw" 440 >/dev/null || fail "no tone under the message box: $(tone_in "$WORK/sound.raw" 440)"
message_up || fail "the message box went away by itself"
under_box=$(tone_in "$WORK/sound.raw" 440)
box=$(radio_answer)
echo "$box" | grep -q "Cannot load map" || fail "unexpected message: $box"
# the menu loads the default map once more behind it: the same box again
radio_wait 20 message_up || fail "no second message box about the map"
box=$(radio_answer)
echo "$box" | grep -q "Cannot load map" || fail "unexpected second message: $box"

# in play: the tone goes on; the radio's threads' share of one core over ten seconds
sleep 1
tone_in "$WORK/sound.raw" 440 >/dev/null || fail "no tone in play: $(tone_in "$WORK/sound.raw" 440)"
hz=$(getconf CLK_TCK)
t0=$(thread_cpu "$GAME_PID" radio-)
sleep 10
t1=$(thread_cpu "$GAME_PID" radio-)
cpu=$(echo "scale=1; ($t1 - $t0) * 100 / $hz / 10" | bc)
tone_in "$WORK/sound.raw" 440 >/dev/null || fail "the tone stopped: $(tone_in "$WORK/sound.raw" 440)"

# the station's source drops and a new one comes (another tone): once the
# buffer has played out the radio opens the station again
station_unfeed "$STATION" tone.mp3
station_feed "$STATION" tone.mp3 mp3 550 "Pencil Test FM" || fail "the MP3 mount did not come back"
radio_wait 30 tone_in "$WORK/sound.raw" 550 >/dev/null || fail "not reopened: $(tone_in "$WORK/sound.raw" 550)"
# the menu reads the default map again when play ends: a good one now
cp "$WORK/map.zkm.good" "$WORK/data/map.zkm"
radio_stop_game
run1="left after $LEFT_AFTER s, longest frame period $LONGEST_FRAME_US us"

# run 2: an Ogg Vorbis station over https on the default map; its
# certificate is signed by the test's own authority, which the game is
# told to trust
cp "$WORK/map.zkm.good" "$WORK/data/map.zkm"
radio_config "https://127.0.0.1:$(cat "$STATION/tls_port")/tone.ogg"
export SSL_CERT_FILE="$STATION/tls/ca.pem"
radio_start_game "$WORK/home"
unset SSL_CERT_FILE
radio_wait 30 radio_shown "Pencil Test Ogg" || fail "no name of the https Ogg station: $(grep radio: "$WORK/game.out")"
radio_wait 10 tone_in "$WORK/sound.raw" 660 >/dev/null || fail "no Ogg tone: $(tone_in "$WORK/sound.raw" 660)"
radio_stop_game
run2="left after $LEFT_AFTER s, longest frame period $LONGEST_FRAME_US us"

echo "radio play ok: MP3 under the message box ($under_box), radio threads $cpu % of a core," \
    "reopened after its source came back; run 1 $run1; run 2 (Ogg over https) $run2"
