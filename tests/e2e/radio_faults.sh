#!/usr/bin/env bash
# Stations that fail: refused, not found, silent before the headers, stalled
# mid-stream, garbage, endless headers.  For each the game keeps drawing at
# its pace while the opening runs, shows no station name, does not crash,
# and leaves promptly after Escape.  Prints the longest frame period of
# every run.
set -u
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/radio_common.bash"

radio_fault_setup

report=""
run() {
    local name=$1 url=$2
    shift 2
    radio_config "$url"
    radio_start_game "$WORK/home"
    "$@" || fail "$name: $(grep radio: "$WORK/game.out" | tail -3)"
    sleep 0.5 # a few frames with the opening under way
    radio_stop_game
    # a stalled station did send its name: after the bounded buffering
    # wait (which leaving through the menu may outlast) it is shown
    [ "$name" = stall ] || ! grep -q "^radio: Fault Station$" "$WORK/game.out" || fail "$name: a name was shown"
    report="$report $name ${LEFT_AFTER}s/${LONGEST_FRAME_US}us,"
    radio_longest
}

refused="http://127.0.0.1:$(radio_free_port)/x"
run refused "$refused" sleep 1
run 404 "$FAULTS/404" radio_wait 10 fault_requested /404 2 # both ways of opening tried
run silent "$FAULTS/silent" radio_wait 10 fault_requested /silent 1
run stall "$FAULTS/stall" radio_wait 10 grep -q "^radio: buffering" "$WORK/game.out"
run garbage "$FAULTS/garbage" radio_wait 10 fault_requested /garbage 1
run endless "$FAULTS/endless" radio_wait 10 fault_requested /endless 1

radio_no_wait_on_network
echo "radio faults ok (left after / longest frame period):$report"
