# Helpers of the radio's tests: a local Icecast2 station fed by ffmpeg with
# generated tones, a station that misbehaves on purpose, and a sound device
# for the game that writes what it plays to a file.  Everything listens on
# 127.0.0.1 only.
#
# Source it from a test script, or run one of its functions from the unit
# tests: bash radio_common.bash FUNCTION ARGS..., for example
#   bash radio_common.bash station_start DIR     a station in folder DIR; prints its port
#   bash radio_common.bash station_feed DIR MOUNT CODEC FREQ NAME
#   bash radio_common.bash faults_start DIR      the fault station; prints its port
#   bash radio_common.bash mms_start DIR         a Windows Media station (MMSH); prints its port
#   bash radio_common.bash station_stop DIR      ends what the others began

RADIO_HELPERS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# a TCP port nobody listens on at the moment
radio_free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# waits up to $2 seconds until something accepts connections on port $1
radio_wait_port() {
    python3 - "$1" "$2" <<'PY'
import socket, sys, time
port, end = int(sys.argv[1]), time.monotonic() + float(sys.argv[2])
while time.monotonic() < end:
    try:
        socket.create_connection(("127.0.0.1", port), 0.5).close()
        sys.exit(0)
    except OSError:
        time.sleep(0.1)
sys.exit(1)
PY
}

# waits up to $2 seconds until the address $1 answers 200 with audio bytes
radio_wait_stream() {
    radio_wait_streams "$2" "$1"
}

# radio_wait_streams SECONDS URL...: waits until every address answers 200
# with audio bytes, up to SECONDS in all; 1, naming the ones that did not,
# when some never did
radio_wait_streams() {
    python3 - "$@" <<'PY'
import sys, time, urllib.request
end, left = time.monotonic() + float(sys.argv[1]), list(sys.argv[2:])
while left:
    for url in list(left):
        try:
            with urllib.request.urlopen(url, timeout=2) as r:
                if r.status == 200 and len(r.read(4096)) > 0:
                    left.remove(url)
        except Exception:
            pass
    if not left:
        break
    if time.monotonic() >= end:
        print("not live:", *left, file=sys.stderr)
        sys.exit(1)
    time.sleep(0.2)
PY
}

# unprivileged COMMAND...: COMMAND as it is, or as nobody when this runs as
# root (Icecast2 and VLC refuse to run as root).  It execs, so run it in the
# background or in a subshell; in the background its PID is the command's
# own.
unprivileged() {
    if [ "$(id -u)" = 0 ]; then
        exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
    fi
    exec "$@"
}

# watch_owner DIR PID: once process PID has gone, station_stop DIR runs, so
# that a test that dies leaves no server behind
watch_owner() {
    [ -n "${2:-}" ] || return 0
    (
        while kill -0 "$2" 2>/dev/null; do sleep 1; done
        station_stop "$1"
    ) >/dev/null 2>&1 </dev/null &
}

# station_certificates DIR: a certificate authority of the test's own
# (DIR/ca.pem) and, signed by it, the station's certificate and key
# (DIR/icecast.pem), good for the address 127.0.0.1 only: a station reached
# as "localhost" shows a name its certificate does not carry
station_certificates() {
    local dir=$1
    mkdir -p "$dir"
    (
        cd "$dir" &&
            openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
                -subj "/CN=Davovaz test authority" &&
            openssl req -newkey rsa:2048 -nodes -keyout station.key -out station.csr -subj "/CN=127.0.0.1" &&
            printf 'subjectAltName=IP:127.0.0.1\n' >station.ext &&
            openssl x509 -req -in station.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out station.crt \
                -days 2 -extfile station.ext &&
            cat station.crt station.key >icecast.pem && chmod 0755 . && chmod 0644 icecast.pem ca.pem
    ) >"$dir/openssl.out" 2>&1 || {
        echo "no test certificates: $(tail -3 "$dir/openssl.out")" >&2
        return 1
    }
}

# station_start DIR [OWNER]: Icecast2 on a free loopback port, configured and
# logging in DIR; prints the port.  It also serves https on a second port
# (in DIR/tls_port) with a certificate of the test's own authority
# (DIR/tls/ca.pem).  Icecast refuses to run as root, so root
# runs it as nobody (setpriv execs it: the recorded PID is the server's
# own).  Everything started in DIR ends when process OWNER (by default this
# shell, or the caller when this file is run as a command) has gone.
station_start() {
    local dir=$1 owner=${2:-${RADIO_OWNER:-$$}} port tls_port
    mkdir -p "$dir/log"
    chmod 0777 "$dir" "$dir/log"
    watch_owner "$dir" "$owner"
    station_certificates "$dir/tls" || return 1
    for _ in 1 2 3; do
        port=$(radio_free_port)
        tls_port=$(radio_free_port)
        cat >"$dir/icecast.xml" <<EOF
<icecast>
  <location>test</location>
  <admin>test@127.0.0.1</admin>
  <limits>
    <clients>100</clients>
    <sources>8</sources>
    <burst-on-connect>1</burst-on-connect>
    <burst-size>65536</burst-size>
    <source-timeout>10</source-timeout>
  </limits>
  <authentication>
    <source-password>pencil</source-password>
    <admin-user>admin</admin-user>
    <admin-password>pencil</admin-password>
  </authentication>
  <hostname>127.0.0.1</hostname>
  <listen-socket>
    <port>$port</port>
    <bind-address>127.0.0.1</bind-address>
  </listen-socket>
  <listen-socket>
    <port>$tls_port</port>
    <bind-address>127.0.0.1</bind-address>
    <ssl>1</ssl>
  </listen-socket>
  <fileserve>1</fileserve>
  <paths>
    <basedir>/usr/share/icecast2</basedir>
    <logdir>$dir/log</logdir>
    <webroot>/usr/share/icecast2/web</webroot>
    <adminroot>/usr/share/icecast2/admin</adminroot>
    <ssl-certificate>$dir/tls/icecast.pem</ssl-certificate>
  </paths>
  <logging>
    <accesslog>access.log</accesslog>
    <errorlog>error.log</errorlog>
    <loglevel>3</loglevel>
  </logging>
</icecast>
EOF
        chmod 0644 "$dir/icecast.xml"
        (unprivileged test -r "$dir/icecast.xml") || {
            echo "nobody cannot read $dir: every folder above it must be open to others (chmod o+x)" >&2
            return 1
        }
        unprivileged icecast2 -c "$dir/icecast.xml" >"$dir/log/icecast.out" 2>&1 </dev/null &
        echo $! >"$dir/icecast.pid"
        echo "$port" >"$dir/port"
        echo "$tls_port" >"$dir/tls_port"
        if radio_wait_port "$port" 10 && radio_wait_port "$tls_port" 10; then
            echo "$port"
            return 0
        fi
        kill "$(cat "$dir/icecast.pid")" 2>/dev/null
    done
    echo "Icecast2 did not start: $(cat "$dir/log/icecast.out" 2>/dev/null)" >&2
    return 1
}

# station_feed DIR MOUNT CODEC FREQ NAME: ffmpeg sends an endless tone of
# FREQ Hz (half of full scale, stereo, 44100 Hz) to the mount, named NAME
# in the ICY headers.  CODEC: mp3, ogg (Vorbis), opus or aac, at 128 kbit/s.
# Returns once the mount plays.
station_feed() {
    local dir=$1 mount=$2 codec=$3 freq=$4 name=$5 port
    port=$(cat "$dir/port")
    local args
    case "$codec" in
    mp3) args=(-c:a libmp3lame -b:a 128k -content_type audio/mpeg -f mp3) ;;
    ogg) args=(-c:a libvorbis -b:a 128k -minrate 128k -maxrate 128k -content_type audio/ogg -f ogg) ;;
    opus) args=(-c:a libopus -b:a 128k -ar 48000 -content_type audio/ogg -f ogg) ;;
    aac) args=(-c:a aac -b:a 128k -content_type audio/aac -f adts) ;;
    *) echo "unknown codec $codec" >&2; return 1 ;;
    esac
    ffmpeg -nostdin -hide_banner -loglevel error -re \
        -f lavfi -i "sine=frequency=$freq:sample_rate=44100" -af volume=4 -ac 2 \
        "${args[@]}" -ice_name "$name" "icecast://source:pencil@127.0.0.1:$port/$mount" \
        >"$dir/log/feed-$mount.out" 2>&1 </dev/null &
    echo $! >"$dir/feed-$mount.pid"
    radio_wait_stream "http://127.0.0.1:$port/$mount" 20 && return 0
    echo "the mount /$mount does not play: $(cat "$dir/log/feed-$mount.out")" >&2
    return 1
}

# station_unfeed DIR MOUNT: the source of the mount goes away
station_unfeed() {
    local pidfile="$1/feed-$2.pid"
    [ -s "$pidfile" ] || return 0
    kill "$(cat "$pidfile")" 2>/dev/null
    rm -f "$pidfile"
}

# station_stop DIR: ends every process station_start, station_feed and
# faults_start began, and waits (up to five seconds) until they have gone
station_stop() {
    local dir=$1 f pids=""
    for f in "$dir"/feed-*.pid "$dir"/icecast.pid "$dir"/faults.pid "$dir"/mms.pid; do
        [ -s "$f" ] || continue
        pids="$pids $(cat "$f")"
        rm -f "$f"
    done
    [ -n "$pids" ] || return 0
    kill $pids 2>/dev/null
    for _ in $(seq 1 50); do
        kill -0 $pids 2>/dev/null || return 0
        sleep 0.1
    done
}

# faults_start DIR [OWNER]: the station that misbehaves (faultstation.py) on
# a free port; where it plays audio, a tone of 770 Hz (DIR/tone.mp3, ten
# seconds, DIR/tone.mp3.asf, its first two in Windows Media, and
# DIR/tone.mp3.ogg, all ten in Ogg Vorbis); prints the port
faults_start() {
    local dir=$1 mp3=$1/tone.mp3 port
    [ -s "$dir/icecast.pid" ] || watch_owner "$dir" "${2:-${RADIO_OWNER:-$$}}"
    tone_file "$mp3" 770 10 || return 1
    ffmpeg -nostdin -hide_banner -loglevel error -y -i "$mp3" -t 2 -c:a wmav2 -b:a 128k -f asf "$mp3.asf" ||
        return 1
    ffmpeg -nostdin -hide_banner -loglevel error -y -i "$mp3" -c:a libvorbis -b:a 128k -f ogg "$mp3.ogg" ||
        return 1
    port=$(radio_free_port)
    python3 "$RADIO_HELPERS/faultstation.py" "$port" "$mp3" "$dir/faults.log" \
        >"$dir/faults.out" 2>&1 </dev/null &
    echo $! >"$dir/faults.pid"
    radio_wait_port "$port" 10 || { echo "the fault station did not start" >&2; return 1; }
    echo "$port"
}

# mms_wait PORT SECONDS: the MMSH station on PORT gives WMA within SECONDS
# (VLC accepts connections a moment before its stream has begun)
mms_wait() {
    local end=$((SECONDS + $2))
    until ffprobe -v quiet -rw_timeout 5000000 -show_entries stream=codec_name "mmsh://127.0.0.1:$1/" 2>/dev/null |
        grep -q wmav2; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.3
    done
}

# mms_start DIR [OWNER]: a Windows Media station over MMS-over-HTTP: VLC
# serves DIR/tone.asf (a tone of 990 Hz in WMA) with the MMSH framing on a
# free port, at the path "/"; prints the port.  The tone lasts ten minutes:
# while VLC starts a looped file again it turns new listeners away, and no
# test process lasts that long.  VLC will not run as root, so root runs it
# as nobody.
mms_start() {
    local dir=$1 port
    [ -s "$dir/icecast.pid" ] || [ -s "$dir/faults.pid" ] || watch_owner "$dir" "${2:-${RADIO_OWNER:-$$}}"
    ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi \
        -i "sine=frequency=990:sample_rate=44100:duration=600" -af volume=4 -ac 2 \
        -c:a wmav2 -b:a 128k -f asf "$dir/tone.asf" || return 1
    mkdir -p "$dir/vlc" "$dir/log"
    chmod 0777 "$dir/vlc"
    chmod 0644 "$dir/tone.asf"
    for _ in 1 2 3; do
        port=$(radio_free_port)
        unprivileged env HOME="$dir/vlc" cvlc --no-video --loop "$dir/tone.asf" \
            --sout "#std{access=mmsh,mux=asfh,dst=127.0.0.1:$port}" >"$dir/log/vlc.out" 2>&1 </dev/null &
        echo $! >"$dir/mms.pid"
        if radio_wait_port "$port" 10 && mms_wait "$port" 20; then
            echo "$port"
            return 0
        fi
        kill "$(cat "$dir/mms.pid")" 2>/dev/null
    done
    echo "VLC did not serve MMSH: $(tail -3 "$dir/log/vlc.out")" >&2
    return 1
}

# tone_file OUT FREQ SECONDS: an MP3 of a tone at 128 kbit/s
tone_file() {
    ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi \
        -i "sine=frequency=$2:sample_rate=44100:duration=$3" -af volume=4 -ac 2 \
        -c:a libmp3lame -b:a 128k "$1"
}

# sound_home DIR OUT: a HOME whose ALSA default device writes everything
# played into OUT as raw 16-bit little-endian stereo at 44100 Hz.  ALSA's
# null device takes frames as fast as they come; the pipe through
# pacer.py drains at real-time speed, so the game plays at its true pace.
sound_home() {
    local dir=$1 out=$2
    mkdir -p "$dir"
    cat >"$dir/.asoundrc" <<EOF
pcm.!default {
    type plug
    slave {
        pcm {
            type file
            file "| python3 $RADIO_HELPERS/pacer.py $out"
            format raw
            slave.pcm null
        }
        format S16_LE
        rate 44100
        channels 2
    }
}
ctl.!default {
    type hw
    card 99
}
EOF
}

# tone_in OUT FREQ [SECONDS]: succeeds when the last SECONDS (default 0.5)
# of the capture hold the tone FREQ; prints its level
tone_in() {
    python3 "$RADIO_HELPERS/tone.py" "$1" "$2" "${3:-0.5}"
}

# thread_cpu PID PREFIX: processor time in clock ticks of the process's
# threads whose names begin with PREFIX
thread_cpu() {
    local sum=0 t name ticks
    for t in /proc/"$1"/task/*; do
        name=$(cat "$t/comm" 2>/dev/null) || continue
        case "$name" in
        "$2"*)
            ticks=$(sed 's/^.*) //' "$t/stat" 2>/dev/null | awk '{ print $12 + $13 }')
            sum=$((sum + ${ticks:-0}))
            ;;
        esac
    done
    echo "$sum"
}

# ---- the game with a radio (after common.bash: WORK, BUILD_DIR, fail) ----

# radio_setup: a virtual X server, a scratch data folder, a folder for the
# stations ($STATION, stopped at exit) and the game's home with a sound
# device that writes what it plays into $WORK/sound.raw ($WORK/home)
radio_setup() {
    start_xvfb
    # one client stays connected all along: an X server whose last client
    # leaves starts over, and a game started meanwhile finds no display
    xprop -root -spy >/dev/null 2>&1 &
    X_HOLD_PID=$!
    make_data
    STATION="$WORK/station"
    mkdir -p "$STATION"
    chmod o+x "$WORK" # Icecast2 runs as nobody when the test runs as root
    trap 'station_stop "$STATION"; kill "$X_HOLD_PID" 2>/dev/null; cleanup' EXIT
    sound_home "$WORK/home" "$WORK/sound.raw"
}

# radio_fault_setup: radio_setup, then the fault station, at $FAULTS
radio_fault_setup() {
    radio_setup
    local port
    port=$(faults_start "$STATION") || fail "no fault station"
    FAULTS="http://127.0.0.1:$port"
}

# fault_requests PATH: how many requests the fault station has had for PATH
fault_requests() {
    grep -cxF "$1" "$STATION/faults.log" 2>/dev/null || true
}

# fault_requested PATH N: at least N of them
fault_requested() {
    [ "$(fault_requests "$1")" -ge "$2" ]
}

# radio_longest: the longest frame period of the runs so far, in LONGEST_RUN_US
LONGEST_RUN_US=0
radio_longest() {
    [ "$LONGEST_FRAME_US" -gt "$LONGEST_RUN_US" ] && LONGEST_RUN_US=$LONGEST_FRAME_US
    return 0
}

# radio_no_wait_on_network: no frame of the runs so far waited on a
# station.  A stalled or silent station holds whatever waits on it for the
# eight seconds of the time-outs; four seconds leaves room for a machine so
# busy that frames come late without any radio (the figure is printed: the
# pace itself is measured by tools/pacecheck, not here).
radio_no_wait_on_network() {
    [ "$LONGEST_RUN_US" -lt 4000000 ] || fail "a frame took $LONGEST_RUN_US us"
}

# radio_config STATION...: settings of a window (mode 1) and these stations
radio_config() {
    {
        printf '// radio test settings\n1\n64\n3\n2\n%d\n' "$#"
        printf '%s\n' "$@"
    } >"$WORK/data/config.ini"
}

# radio_start_game HOME: the game in the scratch data folder with HOME as its
# home (its sound device) and the radio's debugging aid on, which prints
# each text of the radio line ("radio: ...") and the frame periods at exit
radio_start_game() {
    (cd "$WORK/data" && HOME="$1" DAVOVAZ_DEBUG_RADIO=1 exec "$BUILD_DIR/game") >"$WORK/game.out" 2>&1 &
    GAME_PID=$!
    GAME_WIN=""
    radio_wait 30 radio_window || fail "no game window (output: $(tail -5 "$WORK/game.out"))"
}

# the game's window has appeared (its id in GAME_WIN)
radio_window() {
    GAME_WIN=$(xdotool search --name '^Davovaz$' 2>/dev/null | head -n 1)
    [ -n "$GAME_WIN" ]
}

# radio_shown TEXT: the radio line has shown exactly TEXT
radio_shown() {
    grep -qxF "radio: $1" "$WORK/game.out"
}

# radio_wait SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds;
# fails when SECONDS have passed without
radio_wait() {
    local end
    end=$(($(date +%s%N) + ${1%.*} * 1000000000))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -lt "$end" ] || return 1
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended: $(tail -5 "$WORK/game.out")"
        sleep 0.1
    done
}

# the message boxes (xmessage processes) open on this display, oldest first
radio_messages() {
    local p
    for p in $(pgrep -f "^xmessage " | sort -n); do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY" && echo "$p"
    done
}

# message_up: a message box is open on this display
message_up() {
    [ -n "$(radio_messages)" ]
}

# radio_answer: answers the message boxes of this display; prints their texts
radio_answer() {
    local p
    for p in $(radio_messages); do
        # the text is the box's last argument, its lines joined as the
        # message log joins them
        awk 'BEGIN { RS = "\0" } { last = $0 } END { gsub("\n", " ", last); sub(/ +$/, "", last); print last }' "/proc/$p/cmdline"
        kill "$p" 2>/dev/null
    done
}

# radio_stop_game: Escape, then the game must end with status 0 within six
# seconds (2.5 of them the farewell); sets LEFT_AFTER and LONGEST_FRAME_US.
# Where the game starts with title screens and a menu (common.bash then has
# enter_play and leave_game), it goes into play and leaves through the menu.
radio_stop_game() {
    if declare -F enter_play >/dev/null && declare -F leave_game >/dev/null; then
        enter_play
        leave_game
        radio_frames
        return
    fi
    xdotool windowfocus "$GAME_WIN" 2>/dev/null
    local start
    start=$(date +%s%N)
    xdotool keydown Escape
    sleep 0.25
    xdotool keyup Escape
    local left=60
    while kill -0 "$GAME_PID" 2>/dev/null && [ $left -gt 0 ]; do
        sleep 0.1
        left=$((left - 1))
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not leave within 6 s of Escape"
    wait "$GAME_PID"
    local rc=$?
    GAME_PID=""
    LEFT_AFTER=$(echo "scale=2; ($(date +%s%N) - $start) / 1000000000" | bc)
    [ "$rc" = 0 ] || fail "game exited with status $rc: $(tail -5 "$WORK/game.out")"
    check_output
    radio_frames
}

# the longest frame period the game reported at exit, in LONGEST_FRAME_US
radio_frames() {
    LONGEST_FRAME_US=$(sed -n 's/^frames: [0-9]* periods, longest \([0-9]*\) us$/\1/p' "$WORK/game.out" | tail -1)
    [ -n "$LONGEST_FRAME_US" ] || fail "no frame periods reported: $(tail -5 "$WORK/game.out")"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    # run as a command: what it starts belongs to the caller
    RADIO_OWNER=$PPID
    "$@"
fi
