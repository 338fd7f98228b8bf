# Shared helpers of the end-to-end tests: a private X server, a scratch copy
# of the data folder, window lookup, screenshots.
# Usage: source from a test script that was called as: script BUILD_DIR SOURCE_DIR

BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
WORK=$(mktemp -d /tmp/davovaz-e2e.XXXXXX)
# in the sanitizer build: the sound library's plug-ins are unloaded before
# the process ends, so the leak report cannot tell whose their blocks are
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
XVFB_PID=""

cleanup() {
    [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null
    pkill -f "xmessage.*-display :${DISPLAY_NUM:-none}" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# starts Xvfb on a free display and exports DISPLAY
start_xvfb() {
    local fdfile="$WORK/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 100); do
        [ -s "$fdfile" ] && break
        sleep 0.1
    done
    DISPLAY_NUM=$(cat "$fdfile")
    [ -n "$DISPLAY_NUM" ] || fail "Xvfb did not start"
    export DISPLAY=":$DISPLAY_NUM"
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

# writes a flat map: floor at 600, no ceiling, start at (x, y), no enemies
write_flat_map() {
    python3 - "$WORK/data/map.zkm" "$1" "$2" <<'PY'
import struct, sys, zlib
path, sx, sy = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
end = 261120
img = bytearray(struct.pack('<i', end))
img += struct.pack('<hh', 600, 0) * (end + 1024)
img += struct.pack('<i', 0)
img += struct.pack('<dddd', sx, sy, end - 200.0, 300.0)
img += struct.pack('<i', 0)
open(path, 'wb').write(zlib.compress(bytes(img), -1))
PY
}

# waits for a window with this title; prints its id
wait_window() {
    local id=""
    for _ in $(seq 1 150); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}

# screenshot of the window as raw 8-bit grey bytes (width x height)
shoot() {
    import -display "$DISPLAY" -window "$1" "$WORK/shot.png" 2>/dev/null || fail "screenshot failed"
    /usr/bin/convert "$WORK/shot.png" -colorspace Gray -depth 8 "gray:$2"
    /usr/bin/convert "$WORK/shot.png" -format '%w %h' info:
}

# answers every message box open on this display, in the order they opened;
# prints their texts
answer_messages() {
    local pids
    pids=$(pgrep -f "^xmessage " | sort -n)
    for p in $pids; do
        tr '\0' ' ' </proc/"$p"/cmdline | sed 's/^xmessage -buttons OK:101 -default OK -center //'
        echo
        kill "$p" 2>/dev/null
    done
}

# dark pixels of a raw screenshot inside a rectangle x0 y0 x1 y1
dark_in() {
    python3 "$SOURCE_DIR/tests/e2e/shot.py" count "$1" 1024 768 "$2" "$3" "$4" "$5"
}

# starts the game in the scratch data folder and waits for its window
start_game() {
    (cd "$WORK/data" && exec "$BUILD_DIR/game") >"$WORK/game.out" 2>&1 &
    GAME_PID=$!
    GAME_WIN=$(wait_window Davovaz)
    [ -n "$GAME_WIN" ] || fail "no game window (output: $(cat "$WORK/game.out"))"
    xdotool windowfocus "$GAME_WIN" 2>/dev/null
}

# holds a key for a while
hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# Escape is read once per frame: hold it long enough to be seen
stop_game() {
    hold Escape 0.25
    wait "$GAME_PID"
    local rc=$?
    GAME_PID=""
    [ "$rc" = 0 ] || fail "game exited with status $rc: $(tail -5 "$WORK/game.out")"
    check_output
}

# a sanitizer build reports what it found in the program's output
check_output() {
    if grep -q -E "runtime error|ERROR: AddressSanitizer" "$WORK/game.out"; then
        fail "sanitizer report: $(grep -m 3 -E 'runtime error|ERROR: AddressSanitizer' "$WORK/game.out")"
    fi
}
