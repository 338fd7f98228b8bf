#!/usr/bin/env bash
# The game's processor time while it flies, in the three ways a page
# reaches the screen: unscaled (a 1024 x 768 window), scaled to the nearest
# pixel (the full screen of a 1920 x 1080 monitor: 1440 x 1080) and doubled
# (the full screen of a 2048 x 1536 monitor: the same 2048 x 1536 page a 2x
# window shows).  Each runs on its own Xvfb; the game flies the flat cave
# without a mission for SECONDS (12 unless given) and its user and system
# time is read from /proc/PID/stat before and after: the share of one core.
#   tools/screen_cpu.sh BUILD_DIR SOURCE_DIR [SECONDS]
set -u
SECONDS_FLOWN=${3:-12}
source "$(dirname "$0")/../tests/e2e/common.bash"

ticks() {
    awk '{print $14 + $15}' "/proc/$GAME_PID/stat"
}

measure() {
    local what=$1 screen=$2 mode=$3
    XVFB_SCREEN=$screen
    rm -f "$WORK/display"
    start_xvfb
    make_data 2>/dev/null || true
    write_config "$mode" 64 5 2
    write_flat_map 300 300
    launch_game
    GAME_WIN=""
    wait_for 30 game_window_ready || fail "$what: no game window"
    look() { look_any; }
    key_down 1
    key_down 2
    wait_for 60 in_play_any || fail "$what: no play"
    key_up 2
    key_up 1
    local t0 w0 t1 w1
    t0=$(ticks)
    w0=${EPOCHREALTIME/./}
    sleep "$SECONDS_FLOWN"
    t1=$(ticks)
    w1=${EPOCHREALTIME/./}
    local hz
    hz=$(getconf CLK_TCK)
    python3 -c "print('%-44s %5.1f %% of one core over %.1f s' % ('$what', 100.0 * ($t1 - $t0) / $hz / (($w1 - $w0) / 1e6), ($w1 - $w0) / 1e6))"
    kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
    rm -rf "$WORK/data"
}

# play is seen by the hull gauge, wherever the page stands: the window's
# picture, or the page found inside the full screen by its black bars
look_any() {
    rm -f "$WORK/any.gray"
    local w h
    read -r w h < <(xdotool getwindowgeometry --shell "$GAME_WIN" 2>/dev/null | awk -F= '/WIDTH|HEIGHT/{printf "%s ", $2}')
    [ -n "$w" ] || return 1
    import -display "$DISPLAY" -window "$GAME_WIN" -colorspace Gray -depth 8 "gray:$WORK/any.gray" 2>/dev/null ||
        return 1
    local x y pw ph
    read -r x y pw ph < <(python3 "$SHOT_PY" page "$WORK/any.gray" "$w" "$h")
    [ "${pw:-0}" -gt 0 ] || return 1
    python3 "$SHOT_PY" unscale "$WORK/any.gray" "$w" "$h" "$x" "$y" "$pw" "$ph" "$SHOT" >/dev/null
}

in_play_any() {
    look_any && [ "$(dark_in "$SHOT" 50 48 150 53)" -gt 60 ]
}

measure "window, 1x (1920x1080 screen)" 1920x1080x24 1
measure "full screen, 1440x1080 (1920x1080 screen)" 1920x1080x24 0
measure "full screen, 2x (2048x1536 screen)" 2048x1536x24 0
