# Shared helpers of the end-to-end tests: a private X server, a scratch copy
# of the data folder, test maps, window lookup, screenshots, keys, and
# waiting.
# Usage: source from a test script that was called as: script BUILD_DIR SOURCE_DIR
#
# A test never takes one picture after a fixed sleep: the machine may be
# busy, so the game, the X server and the key presses can all run late.
# Each check waits until what it looks for is on the screen, up to a
# deadline, with wait_for:
#
#     aircraft_seen() { look && [ "$(dark_in "$SHOT" 270 560 330 620)" -gt 20 ]; }
#     wait_for 30 aircraft_seen || fail "no aircraft at its start"
#
# Keys are held down until their effect has been seen, then released.

BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
# the scratch folder lives in the build folder: nothing outside this build
# (another checkout's tests, a tidy-up of /tmp) has any business there
WORK=$(mktemp -d "$BUILD_DIR/e2e-work.XXXXXX")
SHOT_PY="$SOURCE_DIR/tests/e2e/shot.py"
# a window's picture as grey bytes, as ImageMagick's import writes them
# (tests/e2e/wingrab.cpp), in a small part of import's time
WINGRAB="$BUILD_DIR/wingrab"
# the user's own folders are the scratch folder's: a test never reads the
# settings or missions of whoever runs it, nor leaves progress in their home
export XDG_CONFIG_HOME="$WORK/xdg-config" XDG_DATA_HOME="$WORK/xdg-data"
# every picture of the game is 1024 x 768 grey bytes; look writes the last one here
SHOT="$WORK/shot.gray"
# in the sanitizer build: the sound library's plug-ins are unloaded before
# the process ends, so the leak report cannot tell whose their blocks are
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
XVFB_PID=""
GAME_PID=""
GAME_WIN=""
HELD_KEYS=""

cleanup() {
    local k
    for k in $HELD_KEYS; do xdotool keyup "$k" 2>/dev/null; done
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    close_messages
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_for SECONDS COMMAND [ARGS...]
# runs the command again and again, in this shell, until it succeeds;
# returns 1 when it has not succeeded within SECONDS.  Whatever the command
# leaves in variables is there for the failure message; WAITED is how long
# it took, in tenths of a second.
wait_for() {
    local start=${EPOCHREALTIME/./}
    local deadline=$((start + $1 * 1000000))
    shift
    until "$@"; do
        if [ "${EPOCHREALTIME/./}" -ge "$deadline" ]; then
            WAITED=$(((${EPOCHREALTIME/./} - start) / 100000))
            return 1
        fi
        sleep 0.2
    done
    WAITED=$(((${EPOCHREALTIME/./} - start) / 100000))
}

# stays_for SECONDS COMMAND [ARGS...]
# the opposite of wait_for: the command must keep succeeding, checked again
# and again, for SECONDS; returns 1 at its first failure.  For what must not
# happen while something is held.
stays_for() {
    local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
    shift
    while [ "${EPOCHREALTIME/./}" -lt "$deadline" ]; do
        "$@" || return 1
        sleep 0.2
    done
}

# tenths of a second as seconds: 23 -> 2.3
tenths() {
    printf '%d.%d' $(($1 / 10)) $(($1 % 10))
}

# start_xvfb [repeat]
# starts Xvfb on a free display and exports DISPLAY; its screen is
# XVFB_SCREEN (1280x1024x24 unless the test sets another).  Without "repeat" keys
# do not repeat: a key held until its effect is seen is one press, however
# long the game takes to see it.  With "repeat" a held key repeats as on a
# player's desktop, at the X server's default rate (first repeat after
# 660 ms, then every 40 ms): what a held key does then is part of the test.
start_xvfb() {
    local fdfile="$WORK/display"
    local repeat=(-r)
    [ "${1:-}" = repeat ] && repeat=(-ardelay 660 -arinterval 40)
    # -noreset: the server keeps going as it is when its last client leaves
    # (between two runs of the game there is often none) instead of starting
    # over
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset "${repeat[@]}" 3>"$fdfile" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_for 30 test -s "$fdfile" || fail "Xvfb did not start: $(tail -3 "$WORK/xvfb.log")"
    DISPLAY_NUM=$(cat "$fdfile")
    export DISPLAY=":$DISPLAY_NUM"
    wait_for 30 xdpyinfo_ok || fail "Xvfb on $DISPLAY does not answer"
}

xdpyinfo_ok() {
    xdpyinfo >/dev/null 2>&1
}

# a scratch working folder holding a copy of the game's data
make_data() {
    cp -r "$SOURCE_DIR/data" "$WORK/data"
    rm -f "$WORK/data/map.dkm"
}

# writes a settings file: screen mode, grey step, jitter, text jitter
write_config() {
    printf '// end-to-end settings\n%s\n%s\n%s\n%s\n1\nhttp://127.0.0.1:9/none\n' "$1" "$2" "$3" "$4" \
        >"$WORK/data/config.ini"
}

# write_cave_map START_X START_Y FLOOR CEILING
# writes a map without enemies whose floor and ceiling are steps: a profile
# is "ROW" or "ROW,COLUMN:ROW,...": the first row from column 0, each later
# row from its column on.  A ceiling row of 0 is open sky.
write_cave_map() {
    python3 - "$WORK/data/map.zkm" "$@" <<'PY'
import os, struct, sys, zlib
path, sx, sy, floor, ceiling = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4], sys.argv[5]
end = int(os.environ.get('MAP_END', '261120'))  # the map's end column

def profile(text):
    steps = text.split(',')
    rows = [int(steps[0])] * (end + 1024)
    for step in steps[1:]:
        col, row = (int(v) for v in step.split(':'))
        rows[col:] = [row] * (end + 1024 - col)
    return rows

img = bytearray(struct.pack('<i', end))
for g, c in zip(profile(floor), profile(ceiling)):
    img += struct.pack('<hh', g, c)
img += struct.pack('<i', 0)
img += struct.pack('<dddd', sx, sy, end - 200.0, 300.0)
img += struct.pack('<i', 0)
open(path, 'wb').write(zlib.compress(bytes(img), -1))
PY
}

# write_mission FOLDER START_X START_Y GOAL_X GOAL_Y FLOOR [OBJECTIVE_TYPE OBJECTIVE_X]
# a mission folder with a flat cave, no ceiling, and at most one enemy, an
# objective standing on the floor
write_mission() {
    mkdir -p "$1"
    python3 - "$1/map.zkm" "${@:2}" <<'PY'
import struct, sys, zlib
path, sx, sy, gx, gy, floor = sys.argv[1], *map(float, sys.argv[2:6]), int(sys.argv[6])
objective = sys.argv[7:9]
end = 20000
img = bytearray(struct.pack('<i', end))
img += struct.pack('<hh', floor, 0) * (end + 1024)
img += struct.pack('<i', 1 if objective else 0)
if objective:
    name, x = objective[0].encode(), float(objective[1])
    img += struct.pack('<id', 0, x) + name.ljust(8, b'\0')
    img += struct.pack('<dii', -1.0, 0, 0) * 10
    img += b'\1'
img += struct.pack('<dddd', sx, sy, gx, gy)
img += struct.pack('<i', 0)
open(path, 'wb').write(zlib.compress(bytes(img), -1))
PY
}

# write_page FILE ROW TEXT: a page with one line of text in that row
write_page() {
    python3 -c "import sys; open(sys.argv[1], 'w').write('// a test page\n' + '\n' * int(sys.argv[2]) + sys.argv[3] + '\n')" "$@"
}

# writes a flat map: floor at 600, no ceiling, start at (x, y), no enemies
write_flat_map() {
    write_cave_map "$1" "$2" 600 0
}

# the first window with this title; prints its id
find_window() {
    xdotool search --name "^$1\$" 2>/dev/null | head -n 1
}

# screenshot of a window as raw 8-bit grey bytes; fails unless it is
# 1024 x 768 (a window that is not on the screen yet gives none)
shoot() {
    rm -f "$2"
    "$WINGRAB" "$1" "$2" >/dev/null 2>&1 || return 1
    [ "$(stat -c %s "$2" 2>/dev/null)" = $((1024 * 768)) ]
}

# a fresh picture of the game's window in $SHOT
look() {
    shoot "$GAME_WIN" "$SHOT"
}

# dark pixels of a raw screenshot inside a rectangle x0 y0 x1 y1
dark_in() {
    python3 "$SHOT_PY" count "$1" 1024 768 "$2" "$3" "$4" "$5"
}

# any other question to shot.py about a 1024 x 768 picture: QUESTION FILE ARGS...
ask() {
    local q=$1 f=$2
    shift 2
    python3 "$SHOT_PY" "$q" "$f" 1024 768 "$@"
}

# The game shows its messages with xmessage, found on its PATH.  The game
# runs with $WORK/bin first on its PATH, where a stand-in notes each text, one
# line per box in the order they open, in $WORK/messages before it shows the
# real box; so the texts are known even when a box goes away before the test
# has looked at it.
XMESSAGE=$(command -v xmessage)
make_message_log() {
    [ -n "$XMESSAGE" ] || fail "xmessage is not installed"
    mkdir -p "$WORK/bin"
    : >"$WORK/messages"
    cat >"$WORK/bin/xmessage" <<EOF
#!/bin/sh
for text; do :; done
printf '%s' "\$text" | tr '\n' ' ' | sed 's/ *\$//' >>"$WORK/messages"
echo >>"$WORK/messages"
exec "$XMESSAGE" "\$@"
EOF
    chmod +x "$WORK/bin/xmessage"
}

# runs the game in the scratch data folder, in the background
launch_game() {
    [ -x "$WORK/bin/xmessage" ] || make_message_log
    (cd "$WORK/data" && PATH="$WORK/bin:$PATH" exec "$BUILD_DIR/game") >"$WORK/game.out" 2>&1 &
    GAME_PID=$!
}

# message boxes the game has open (the real ones: their texts are noted)
message_pids() {
    [ -n "$GAME_PID" ] && pgrep -P "$GAME_PID" -f "^$XMESSAGE "
}

# answers every message box the game has open
answer_messages() {
    local p
    for p in $(message_pids); do kill "$p" 2>/dev/null; done
}

close_messages() {
    answer_messages
}

# expect_refused MODE FIRST_EXPECTED
# runs the game with this screen mode, answering its message boxes as they
# open: the first must hold FIRST_EXPECTED, the next the resolution message,
# and the game must exit with status -1
expect_refused() {
    local mode=$1 first_expected=$2
    write_config "$mode" 64 5 2
    make_message_log
    launch_game
    wait_for 30 answer_until_gone ||
        fail "mode $mode: still running after 30 s (messages: $(tr '\n' '|' <"$WORK/messages"))"
    wait "$GAME_PID"
    local rc=$?
    GAME_PID=""
    [ "$rc" = 255 ] || fail "mode $mode: exit status $rc, expected -1 (255)"
    check_output
    REFUSED_FIRST=$(sed -n 1p "$WORK/messages")
    local second
    second=$(sed -n 2p "$WORK/messages")
    [ "$(wc -l <"$WORK/messages")" = 2 ] || fail "mode $mode: $(wc -l <"$WORK/messages") messages: $(tr '\n' '|' <"$WORK/messages")"
    case "$REFUSED_FIRST" in *"$first_expected"*) ;; *) fail "mode $mode: first message was '$REFUSED_FIRST'" ;; esac
    case "$second" in *"Davovaz resolution is fixed at 1024x768, =P"*"(try FULLSCREEN 0 ) -Tesmar"*) ;;
        *) fail "mode $mode: second message was '$second'" ;; esac
}

# one poll of expect_refused: answers what is open; true once the game has gone
answer_until_gone() {
    answer_messages
    game_gone
}

# the game is still running
game_running() {
    [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null
}

game_gone() {
    ! game_running
}

# the game's window is there and has the keyboard, or the game has gone
game_window_ready() {
    game_running || return 0
    [ -n "$GAME_WIN" ] || GAME_WIN=$(find_window Davovaz)
    [ -n "$GAME_WIN" ] || return 1
    xdotool windowfocus "$GAME_WIN" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$GAME_WIN" ]
}

# starts the game in the scratch data folder and waits for its window
start_game() {
    launch_game
    GAME_WIN=""
    wait_for 30 game_window_ready ||
        fail "no game window with the keyboard (output: $(tail -5 "$WORK/game.out"))"
    if ! game_running; then
        kill -0 "$XVFB_PID" 2>/dev/null || fail "the X server has gone: $(tail -5 "$WORK/xvfb.log")"
        fail "the game left at start (output: $(tail -5 "$WORK/game.out"))"
    fi
}

# keys stay down until key_up; cleanup lets go of whatever is still held
key_down() {
    xdotool keydown "$1" || fail "xdotool could not press $1"
    HELD_KEYS="$HELD_KEYS $1"
}

key_up() {
    xdotool keyup "$1"
    HELD_KEYS=$(echo "$HELD_KEYS" | sed "s/ $1\\b//")
}

# collects the game's exit status: 0, a sanitizer report or anything else fails
game_status_ok() {
    wait "$GAME_PID"
    local rc=$?
    GAME_PID=""
    [ "$rc" = 0 ] || fail "game exited with status $rc: $(tail -5 "$WORK/game.out")"
    check_output
}

# What the game shows, told apart by a few boxes of the picture:
# - play: the hull gauge, a bar at row 50 from x 50 (while the aircraft lives)
# - the debriefing: its prompt at the bottom centre on an otherwise white
#   right half (the page wipes in from the right)
# - the menu: both side edges of the "Exit Davovaz" button and the radio label
in_play() {
    look && [ "$(dark_in "$SHOT" 50 48 150 53)" -gt 60 ]
}

# play, also once the aircraft has come down: the two energy lines under
# the hull gauge (a picture of the full screen takes long enough for an
# aircraft that is not flown to reach the floor)
playing() {
    look && [ "$(dark_in "$SHOT" 48 82 230 122)" -ge 150 ]
}

debrief_seen() {
    look && [ "$(dark_in "$SHOT" 420 716 610 742)" -gt 40 ] && [ "$(dark_in "$SHOT" 800 100 1020 560)" -le 40 ]
}

menu_seen() {
    look && [ "$(dark_in "$SHOT" 40 592 50 640)" -ge 60 ] && [ "$(dark_in "$SHOT" 360 592 370 640)" -ge 60 ] &&
        [ "$(dark_in "$SHOT" 10 718 80 745)" -ge 100 ]
}

# holds a key until a check holds, then lets go
hold_until() {
    local key=$1 secs=$2
    shift 2
    key_down "$key"
    wait_for "$secs" "$@"
    local ok=$?
    key_up "$key"
    return $ok
}

# tap_until KEY SECONDS CHECK [ARGS...]
# presses and lets go of a key again and again until the check holds (up to
# SECONDS).  For the briefings, which answer only a key pressed once they
# are fully shown: a picture may show the page whole a moment before the
# game has marked it so, and a key already down then is no answer until it
# is let go, so a key held from that moment would never count.
tap_until() {
    local k=$1 secs=$2
    shift 2
    wait_for "$secs" tap_then "$k" "$@"
}

# one tap of tap_until, then the check, given a second to hold
tap_then() {
    local k=$1
    shift
    key_down "$k"
    sleep 0.15
    key_up "$k"
    wait_for 1 "$@"
}

# holds a mouse button on a point of the game's page until a check holds;
# PAGE_X, PAGE_Y, PAGE_W and PAGE_H place the page inside GAME_WIN (the
# full screen shows it scaled between bars, look_scaled)
PAGE_X=0 PAGE_Y=0 PAGE_W=1024 PAGE_H=768
click_until() {
    local x=$1 y=$2 secs=$3
    shift 3
    xdotool mousemove --window "$GAME_WIN" "$(screen_x "$x")" "$(screen_y "$y")" mousedown 1 ||
        fail "xdotool could not click"
    wait_for "$secs" "$@"
    local ok=$?
    xdotool mouseup 1
    return $ok
}

# the point of GAME_WIN in the middle of page pixel x (or row y), where
# the game shows it
screen_x() { echo $((PAGE_X + (2 * $1 + 1) * PAGE_W / 2048)); }
screen_y() { echo $((PAGE_Y + (2 * $1 + 1) * PAGE_H / 1536)); }

# look_scaled: the page in $SHOT on a 1920 x 1080 screen (XVFB_SCREEN
# 1920x1080x24), window or full screen.  A 1024 x 768 window gives its own
# picture; the full screen must show the page at 1440 x 1080 from (240, 0)
# with nothing but black around it (PAGE_BOX is what it showed), and the
# page is read out of it, each page pixel in the middle of where the game
# shows it.  MODE says which.
MODE="" PAGE_BOX=""
look_scaled() {
    game_running || return 1
    shoot_scaled "$GAME_WIN" "$SHOT" || return 1
    [ "$MODE" = window ] || [ "$WIN_SIZE $PAGE_BOX" = "1920 1080 240 0 1440 1080" ]
}

# shoot_scaled WINDOW FILE: the page a window shows, as 1024 x 768 grey
# bytes in FILE, whatever the window's size: a 1024 x 768 window is the
# page (MODE window); a larger one shows it scaled between black bars
# (MODE full): PAGE_BOX is where the page stood in it, WIN_SIZE the
# window's size, and PAGE_X, PAGE_Y, PAGE_W, PAGE_H place it for the clicks
shoot_scaled() {
    local w h
    read -r w h < <(xdotool getwindowgeometry --shell "$1" 2>/dev/null | awk -F= '/WIDTH|HEIGHT/{printf "%s ", $2}')
    [ -n "$w" ] && [ -n "$h" ] || return 1
    WIN_SIZE="$w $h"
    if [ "$w" = 1024 ] && [ "$h" = 768 ]; then
        MODE=window PAGE_X=0 PAGE_Y=0 PAGE_W=1024 PAGE_H=768 PAGE_BOX="0 0 1024 768"
        shoot "$1" "$2"
        return
    fi
    rm -f "$WORK/full.gray" "$2"
    "$WINGRAB" "$1" "$WORK/full.gray" >/dev/null 2>&1 || return 1
    [ "$(stat -c %s "$WORK/full.gray")" = $((w * h)) ] || return 1
    PAGE_BOX=$(python3 "$SHOT_PY" fullpage "$WORK/full.gray" "$w" "$h" "$2")
    read -r PAGE_X PAGE_Y PAGE_W PAGE_H <<<"$PAGE_BOX"
    MODE=full
    [ "$PAGE_W" -gt 0 ] && [ -s "$2" ]
}

# in_mode MODE CHECK [ARGS...]: the screen is in MODE and the check holds
in_mode() {
    local want=$1
    shift
    look && [ "$MODE" = "$want" ] && "$@"
}

# from the title screens straight into play on the map in memory: 1 skips
# the titles, 2 held in the menu flies the map without a mission
enter_play() {
    key_down 1
    key_down 2
    wait_for 30 in_play || fail "no play after 1 and 2 (output: $(tail -3 "$WORK/game.out"))"
    key_up 2
    key_up 1
}

# Escape ends play, Enter closes the debriefing, "Exit Davovaz" leaves the
# game; LEFT_AFTER is how long the game took to go after the click (its
# farewell)
leave_game() {
    key_down Escape
    wait_for 30 debrief_seen || fail "no debriefing after Escape"
    key_up Escape
    key_down Return
    wait_for 30 menu_seen || fail "no menu after Enter"
    key_up Return
    local start
    start=$(date +%s.%N)
    click_until 204 614 30 game_gone || fail "the game did not leave within 30 s of Exit Davovaz"
    LEFT_AFTER=$(echo "$(date +%s.%N) - $start" | bc)
    game_status_ok
}

stop_game() {
    leave_game
}

# a sanitizer build reports what it found in the program's output
check_output() {
    if grep -q -E "runtime error|ERROR: AddressSanitizer" "$WORK/game.out"; then
        fail "sanitizer report: $(grep -m 3 -E 'runtime error|ERROR: AddressSanitizer' "$WORK/game.out")"
    fi
}
