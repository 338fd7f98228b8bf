# Helpers of the editor's end-to-end tests, on top of common.bash (source
# that first): start the editor, wait for what a screenshot or the map file
# shows, draw with the mouse, read the saved map.
#
# Every wait polls up to a deadline instead of sleeping a fixed time, so a
# busy machine only makes a test slower, not wrong.

EDITOR_DEADLINE=${EDITOR_DEADLINE:-40} # seconds any one wait may take

# starts the editor (EDITOR_PROGRAM, the build's editor unless set) in
# FOLDER with the given arguments and waits for its window; EDITOR_PID and
# EDITOR_WIN are set
start_editor() {
    local folder=$1
    shift
    (cd "$folder" && exec "${EDITOR_PROGRAM:-$BUILD_DIR/editor}" "$@") >"$WORK/editor.out" 2>&1 &
    EDITOR_PID=$!
    GAME_PID=$EDITOR_PID # common.bash's clean-up ends it if the test fails
    EDITOR_WIN=""
    wait_until "no editor page on the screen" editor_page_found
    # no window manager: the keys go to the window under the pointer
    xdotool mousemove --window "$EDITOR_WIN" 512 700
    # until the editor first draws into it, the window shows the X server's
    # black, which has ink wherever a test looks for some
    wait_shot "the editor drew nothing into its window" page_drawn
}

# the editor's pages are white paper: more than half of the picture is white
page_drawn() {
    awk -v white="$(ask stats "$1")" 'BEGIN { exit !(white > 0.5) }'
}

# the page's window is on the screen (EDITOR_WIN is set); the editor runs
editor_page_found() {
    kill -0 "$EDITOR_PID" 2>/dev/null || fail "the editor ended at start: $(cat "$WORK/editor.out")"
    EDITOR_WIN=$(page_window)
    [ -n "$EDITOR_WIN" ]
}

# The window that shows the page, once it is on the screen: the one named
# "Davovaz Editor", a 1024 x 768 window or, on the full screen, one of the
# monitor's size that shows the page scaled (shoot_scaled of common.bash)
page_window() {
    xdotool search --onlyvisible --name '^Davovaz Editor$' 2>/dev/null | head -n 1
}

# true when the editor's window covers the whole screen (the full screen)
full_screen_shown() {
    local root win
    root=$(xwininfo -root 2>/dev/null | awk '/-geometry/ {sub(/\+.*/, "", $2); print $2}')
    win=$(xdotool getwindowgeometry --shell "$EDITOR_WIN" 2>/dev/null | awk -F= '/WIDTH/ {w = $2} /HEIGHT/ {h = $2} END {print w "x" h}')
    [ "$win" = "$root" ]
}

# one screenshot of the editor's page and the command "$@ SHOT" on it; the
# editor must still be running
shot_passes() {
    kill -0 "$EDITOR_PID" 2>/dev/null || fail "the editor ended ($(tail -3 "$WORK/editor.out"))"
    shoot_scaled "$EDITOR_WIN" "$WORK/poll.gray" && "$@" "$WORK/poll.gray"
}

# waits (wait_for of common.bash) until shot_passes does; fails with
# MESSAGE when the deadline passes, keeping the last screenshot
wait_shot() {
    local message=$1
    shift
    wait_for "$EDITOR_DEADLINE" shot_passes "$@" && return 0
    # the last screenshot stays in the build folder to be looked at
    [ -f "$WORK/poll.gray" ] && /usr/bin/convert -size 1024x768 -depth 8 "gray:$WORK/poll.gray" \
        "$BUILD_DIR/e2e_editor_failed.png" 2>/dev/null
    fail "$message (waited $(tenths "$WAITED") s; last screenshot: $BUILD_DIR/e2e_editor_failed.png)$(editor_said)"
}

# waits until the command succeeds (no screenshot)
wait_until() {
    local message=$1
    shift
    wait_for "$EDITOR_DEADLINE" "$@" || fail "$message (waited $(tenths "$WAITED") s)$(editor_said)"
}

# the end of what the editor printed, for a failure message
editor_said() {
    [ -s "$WORK/editor.out" ] && printf '; the editor said: %s' "$(tail -5 "$WORK/editor.out" | tr '\n' ' ')"
}

# true when more than LIMIT dark pixels lie in the rectangle of SHOT
ink_over() {
    local limit=$1 x0=$2 y0=$3 x1=$4 y1=$5 shot=$6
    [ "$(dark_in "$shot" "$x0" "$y0" "$x1" "$y1")" -gt "$limit" ]
}

# true when at most LIMIT dark pixels lie in the rectangle of SHOT
ink_under() {
    local limit=$1 x0=$2 y0=$3 x1=$4 y1=$5 shot=$6
    [ "$(dark_in "$shot" "$x0" "$y0" "$x1" "$y1")" -le "$limit" ]
}

# the header "Davovaz Editor 1.0.0 by Tesmar:" and "Mode:" are on the screen
editor_shown() {
    ink_over 400 0 5 330 95 "$1"
}

# holds a key of no meaning (any key skips the title screens) until the
# editor shows itself; the mode stays the line mode the editor starts in
skip_intro() {
    xdotool keydown x
    wait_shot "the editor did not show itself" editor_shown
    xdotool keyup x
    let_go
}

# presses a key for long enough that one paced pass sees it held
press() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
}

# a drag with the button held along the page points given as "x,y" pairs
# (placed on the screen as the last screenshot found the page)
drag() {
    local button=$1
    shift
    local first=$1
    xdotool mousemove --window "$EDITOR_WIN" "$(screen_x "${first%,*}")" "$(screen_y "${first#*,}")"
    sleep 0.1
    xdotool mousedown "$button"
    for p in "$@"; do
        xdotool mousemove --window "$EDITOR_WIN" "$(screen_x "${p%,*}")" "$(screen_y "${p#*,}")"
        sleep 0.05
    done
    sleep 0.1
    xdotool mouseup "$button"
}

# waits for the editor to end by itself; its exit status must be 0 and its
# output free of sanitizer reports
wait_editor_exit() {
    wait_until "the editor did not end" eval '! kill -0 "$EDITOR_PID" 2>/dev/null'
    wait "$EDITOR_PID"
    local rc=$?
    GAME_PID=""
    [ "$rc" = 0 ] || fail "editor exited with status $rc: $(tail -5 "$WORK/editor.out")"
    if grep -q -E "runtime error|ERROR: AddressSanitizer" "$WORK/editor.out"; then
        fail "sanitizer report: $(grep -m 3 -E 'runtime error|ERROR: AddressSanitizer' "$WORK/editor.out")"
    fi
}

# prints a field of a saved map: "ground X", "ceil X", "end", "nmes",
# "tevent SLOT" (its text), "start", "goal"
map_field() {
    python3 - "$1" "$2" "${3:-}" <<'PY'
import struct, sys, zlib
img = zlib.decompress(open(sys.argv[1], 'rb').read())
what, arg = sys.argv[2], sys.argv[3]
end = struct.unpack_from('<i', img, 0)[0]
if what == 'end':
    print(end); sys.exit()
if what in ('ground', 'ceil'):
    print(struct.unpack_from('<h', img, 4 + 4 * int(arg) + (2 if what == 'ceil' else 0))[0]); sys.exit()
at = 4 + 4 * (end + 1024)
n = struct.unpack_from('<i', img, at)[0]
at += 4
slots = []
for _ in range(n):
    slot, pos = struct.unpack_from('<id', img, at)
    name = img[at + 12:at + 20].split(b'\0')[0].decode()
    target = img[at + 180]
    slots.append('%d:%s:%d:%d' % (slot, name, int(pos), target))
    at += 181
if what == 'nmes':
    print(' '.join(slots)); sys.exit()
sx, sy, gx, gy = struct.unpack_from('<dddd', img, at)
at += 32
if what == 'start':
    print(int(sx), int(sy)); sys.exit()
if what == 'goal':
    print(int(gx), int(gy)); sys.exit()
m = struct.unpack_from('<i', img, at)[0]
at += 4
for _ in range(m):
    slot = struct.unpack_from('<i', img, at)[0]
    if what == 'tevent' and slot == int(arg):
        sys.stdout.write(img[at + 20:at + 276].split(b'\0')[0].decode('utf-8'))
    at += 276
PY
}

# holds a key until "$@ SHOT" holds for a screenshot, then lets it go: a
# pass of the editor must see the key held, however late it comes
key_until() {
    local k=$1 message=$2
    shift 2
    xdotool keydown "$k"
    wait_shot "$message" "$@"
    xdotool keyup "$k"
    let_go
}

# keys and buttons act once per press: before the next press a pass must
# see this one released, or the two merge into one long press
let_go() {
    sleep 0.25
}

# the same with a mouse button at page point (x, y)
button_until() {
    local button=$1 x=$2 y=$3 message=$4
    shift 4
    xdotool mousemove --window "$EDITOR_WIN" "$(screen_x "$x")" "$(screen_y "$y")"
    sleep 0.05
    xdotool mousedown "$button"
    wait_shot "$message" "$@"
    xdotool mouseup "$button"
    let_go
}

# holds a key until the command (no screenshot) succeeds
key_until_true() {
    local k=$1 message=$2
    shift 2
    xdotool keydown "$k"
    wait_until "$message" "$@"
    xdotool keyup "$k"
    let_go
}

# the label after "Mode:" is the one of this mode: compared by the ink of
# a freshly drawn label region with a reference count range
mode_ink() {
    dark_in "$1" 95 50 420 95
}

# the map file differs from a copy made before
map_changed() {
    ! cmp -s "$1" "$2"
}

# a field of the saved map equals a value
map_is() {
    [ "$(map_field "$1" "$2" "${3:-}")" = "$4" ]
}

# a field of the saved map lies within lo..hi
map_near() {
    local v
    v=$(map_field "$1" "$2" "$3") || return 1
    [ "$v" -ge "$4" ] && [ "$v" -le "$5" ]
}
