#!/bin/bash
# Builds the replay reader fuzzer with clang (libFuzzer, ASan, UBSan) and
# runs it for a number of seconds, starting from a few replays it writes
# itself (tests/fuzz/make_replay_seeds.py).
#
#   tools/fuzz_replay.sh [seconds=60] [work folder=build-fuzz-replay] [libFuzzer options...]
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECS=${1:-60}
WORK=${2:-$ROOT/build-fuzz-replay}
shift $(($# < 2 ? $# : 2))
mkdir -p "$WORK/corpus" "$WORK/seeds" "$WORK/artifacts"
WORK=$(cd "$WORK" && pwd)

CXX=${CXX_FUZZ:-clang++}
PKGS="allegro zlib"
FLAGS="-std=c++17 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
$CXX $FLAGS -fsanitize=fuzzer -I"$ROOT/src" $(pkg-config --cflags $PKGS) \
    "$ROOT/tests/fuzz/fuzz_replay.cpp" "$ROOT/src/replayfile.cpp" "$ROOT/src/platform/dkfile.cpp" \
    "$ROOT/src/platform/sys.cpp" "$ROOT/src/platform/sysproc.cpp" \
    $(pkg-config --libs $PKGS) -lpthread -o "$WORK/fuzz_replay"
python3 "$ROOT/tests/fuzz/make_replay_seeds.py" "$WORK/seeds"
exec "$WORK/fuzz_replay" -max_total_time="$SECS" -print_final_stats=1 \
    -artifact_prefix="$WORK/artifacts/" -rss_limit_mb=2048 "$@" "$WORK/corpus" "$WORK/seeds"
