#!/usr/bin/env bash
# A refused screen mode, or one outside 0..4, shows the library's reason and
# then the resolution message, in that order, and exits with status -1.
set -u
source "$(dirname "$0")/common.bash"

start_xvfb
make_data

run_refused() {
    local mode=$1 first_expected=$2
    write_config "$mode" 64 5 2
    (cd "$WORK/data" && exec "$BUILD_DIR/game") >"$WORK/game.out" 2>&1 &
    GAME_PID=$!
    local texts="" n=0
    for _ in $(seq 1 200); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        local t
        t=$(answer_messages)
        if [ -n "$t" ]; then
            texts="$texts$t"$'\n'
            n=$((n + 1))
        fi
        sleep 0.1
    done
    wait "$GAME_PID"
    local rc=$?
    GAME_PID=""
    [ "$rc" = 255 ] || fail "mode $mode: exit status $rc, expected -1 (255)"
    local first second
    first=$(printf '%s' "$texts" | sed -n 1p)
    second=$(printf '%s' "$texts" | sed -n '2,$p' | tr '\n' ' ')
    case "$first" in *"$first_expected"*) ;; *) fail "mode $mode: first message was '$first'" ;; esac
    case "$second" in *"Davovaz resolution is fixed at 1024x768, =P"*"(try FULLSCREEN 0 ) -Tesmar"*) ;;
        *) fail "mode $mode: second message was '$second'" ;; esac
    echo "mode $mode refused: '$first' then the resolution message"
}

# DGA2 is not offered by the virtual X server
run_refused 3 "DGA"
run_refused 9 "Screen mode 9 is not one of 0 to 4"

# without any X display there is no message box: both texts reach the terminal
write_config 1 64 5 2
(cd "$WORK/data" && exec env -u DISPLAY "$BUILD_DIR/game") >"$WORK/game.out" 2>&1
rc=$?
[ "$rc" = 255 ] || fail "no display: exit status $rc, expected -1 (255)"
grep -q "DISPLAY is not set" "$WORK/game.out" || fail "no display: '$(cat "$WORK/game.out")'"
grep -q "Davovaz resolution is fixed at 1024x768" "$WORK/game.out" || fail "no display: no resolution message"
echo "no display: both texts on the terminal, status -1"
