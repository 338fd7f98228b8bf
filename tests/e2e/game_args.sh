#!/usr/bin/env bash
# The game's command line: --help and -h print the usage on the standard
# output and exit 0; an option it does not know prints the usage with the
# reason on stderr (status 2); a refused map and a missing display are said
# under the program's installed name, davovaz, never "game".
set -u
source "$(dirname "$0")/common.bash"

make_data
cd "$WORK/data"

for opt in --help -h; do
    out=$("$BUILD_DIR/game" "$opt" 2>"$WORK/help.err")
    rc=$?
    [ "$rc" = 0 ] || fail "$opt: status $rc"
    case "$out" in "Usage: davovaz [--record FILE MISSION_FOLDER | --replay FILE | --fly MAP"*"--help"*) ;;
        *) fail "$opt said: $out" ;; esac
    [ -s "$WORK/help.err" ] && fail "$opt wrote to stderr: $(cat "$WORK/help.err")"
done

out=$("$BUILD_DIR/game" --fast 2>&1 >/dev/null)
rc=$?
[ "$rc" = 2 ] || fail "--fast: status $rc"
case "$out" in "davovaz: --fast is not understood"*"Usage: davovaz"*) ;; *) fail "--fast said: $out" ;; esac

out=$("$BUILD_DIR/game" --fly "$WORK/none.zkm" 2>&1)
rc=$?
[ "$rc" = 2 ] || fail "--fly of no map: status $rc"
case "$out" in "davovaz: the map $WORK/none.zkm is refused: "*) ;; *) fail "--fly of no map said: $out" ;; esac

out=$(env -u DISPLAY "$BUILD_DIR/game" 2>&1)
rc=$?
[ "$rc" = 255 ] || fail "no display: status $rc, expected -1 (255): $out"
case "$out" in *"davovaz: "*"DISPLAY is not set"*) ;; *) fail "no display said: $out" ;; esac
grep -q "game:" <<<"$out" && fail "a message names the program game: $out"
echo "game arguments ok; without a display: $out"
