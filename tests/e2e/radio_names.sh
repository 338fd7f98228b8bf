#!/usr/bin/env bash
# Stations with odd names, one that ends after a second, and no sound
# output at all: a one-megabyte name is cut to the radio line's room, a
# Latin-1 name comes out as UTF-8, a short station is opened again three
# times and then given up (the radio line says "station lost"), and
# without an audio output the game says so in a message box and plays on.
# Each run leaves promptly after Escape.
set -u
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/radio_common.bash"

radio_fault_setup

named() {
    grep -q "^radio: $1" "$WORK/game.out"
}

# a name of a megabyte: the line shows its first 255 bytes
radio_config "$FAULTS/bigname"
radio_start_game "$WORK/home"
radio_wait 20 named "Big NNN" || fail "no big name: $(grep radio: "$WORK/game.out" | tail -2)"
name=$(grep "^radio: Big " "$WORK/game.out" | head -1)
[ "${#name}" = $((7 + 255)) ] || fail "the big name came out ${#name} bytes long"
radio_wait 10 tone_in "$WORK/sound.raw" 770 >/dev/null || fail "the big-name station does not play"
radio_stop_game
radio_longest

# a Latin-1 name
radio_config "$FAULTS/latin1"
radio_start_game "$WORK/home"
radio_wait 20 named "Café Crème$" || fail "no Latin-1 name: $(grep radio: "$WORK/game.out" | tail -2)"
radio_stop_game
radio_longest

# a station that ends after a second: played, then reopened after 1, 2
# and 4 seconds, and then given up: the radio line says so
radio_config "$FAULTS/short"
radio_start_game "$WORK/home"
radio_wait 20 named "Fault Station$" || fail "the short station shows no name"
radio_wait 10 tone_in "$WORK/sound.raw" 770 >/dev/null || fail "the short station does not play"
radio_wait 25 fault_requested /short 4 || fail "reopened $(($(fault_requests /short) - 1)) times"
radio_wait 10 radio_shown "station lost" || fail "not given up: $(grep radio: "$WORK/game.out" | tail -2)"
[ "$(fault_requests /short)" = 4 ] || fail "reopened $(($(fault_requests /short) - 1)) times, not 3"
radio_stop_game
radio_longest

# no audio output: Allegro is told to use ALSA, which has no device here
mkdir -p "$WORK/nosound"
printf '[sound]\ndigi_card = ALSA\n' >"$WORK/nosound/.allegrorc"
radio_config "$FAULTS/good"
radio_start_game "$WORK/nosound"
radio_wait 10 message_up || fail "no message without an audio output"
box=$(radio_answer)
echo "$box" | grep -qxF "Cannot start the audio output, radio won't be available" ||
    fail "unexpected message: $box"
sleep 1
radio_stop_game
radio_longest
grep -q "^radio: Fault Station$" "$WORK/game.out" && fail "a station opened without an output"

radio_no_wait_on_network
echo "radio names ok: big name cut to 255 bytes, Latin-1 shown as UTF-8, short station reopened 3 times and lost," \
    "no-output message; longest frame period $LONGEST_RUN_US us"
