#!/bin/bash
# Builds the map loader fuzzer with clang (libFuzzer, ASan, UBSan) and runs
# it for a number of seconds.
#
#   tools/fuzz_map.sh [seconds=60] [work folder=build-fuzz] [libFuzzer options...]
#
# The fuzzer runs in data/ so that inputs naming real enemy types spawn
# them.  New inputs go to <work>/corpus; tests/fuzz/corpus is only read.
# Crashes land in <work>/artifacts/.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECS=${1:-60}
WORK=${2:-$ROOT/build-fuzz}
shift $(($# < 2 ? $# : 2))
mkdir -p "$WORK/obj" "$WORK/corpus" "$WORK/artifacts"
WORK=$(cd "$WORK" && pwd)

CXX=${CXX_FUZZ:-clang++}
PKGS="allegro freetype2 zlib"
FLAGS="-std=c++17 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
CFLAGS="$FLAGS -I$ROOT/src $(pkg-config --cflags $PKGS)"

# the core library's sources, from the build's own list
mapfile -t SOURCES < <(awk '/^dk_sources\(DK_CORE_SOURCES/{on=1; next} on && /^\)/{exit}
    on { for (i = 1; i <= NF; i++) if ($i ~ /\.cpp$/) print "'"$ROOT"'/src/" $i }' "$ROOT/src/CMakeLists.txt")
[ "${#SOURCES[@]}" -gt 0 ] || { echo "no core sources found in src/CMakeLists.txt" >&2; exit 1; }

compile() # source object extra-flags
{
    if [ ! -f "$2" ] || [ "$1" -nt "$2" ] || [ -n "$(find "$ROOT/src" -name '*.h' -newer "$2" -print -quit)" ]; then
        echo "  $CXX ${1#$ROOT/}"
        $CXX $CFLAGS $3 -c "$1" -o "$2"
    fi
}

OBJS=()
pids=()
for src in "${SOURCES[@]}"; do
    obj="$WORK/obj/$(echo "${src#$ROOT/src/}" | tr '/' '_').o"
    OBJS+=("$obj")
    # coverage guides the fuzzer through the loader only; the terrain
    # reset it calls for every input runs uninstrumented, at full speed
    case "$src" in
        */maps/mapfile.cpp | */maps/zpipe.cpp | */tevent.cpp | */nmes.cpp) cov="-fsanitize=fuzzer-no-link" ;;
        *) cov="" ;;
    esac
    compile "$src" "$obj" "$cov" &
    pids+=($!)
    # two cores: never more than two compilers at once
    if [ ${#pids[@]} -ge 2 ]; then
        wait "${pids[0]}"
        pids=("${pids[@]:1}")
    fi
done
for p in "${pids[@]}"; do wait "$p"; done
compile "$ROOT/tests/fuzz/fuzz_map.cpp" "$WORK/obj/fuzz_map.o" "-fsanitize=fuzzer"

$CXX $FLAGS -fsanitize=fuzzer "$WORK/obj/fuzz_map.o" "${OBJS[@]}" \
    $(pkg-config --libs $PKGS) -lpthread -lm -o "$WORK/fuzz_map"

# the largest image the loader takes (level end 262144, 100 enemies, 100
# text events) is 1098416 bytes; libFuzzer's own cap of 1 MiB would cut the
# seed at that level end short.  A later -max_len on the command line wins.
cd "$ROOT/data"
exec "$WORK/fuzz_map" -max_total_time="$SECS" -print_final_stats=1 -max_len=1098416 \
    -artifact_prefix="$WORK/artifacts/" -rss_limit_mb=2048 "$@" \
    "$WORK/corpus" "$ROOT/tests/fuzz/corpus"
