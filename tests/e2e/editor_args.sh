#!/usr/bin/env bash
# The editor's command line: --help prints the usage on the standard output
# (status 0), an unknown option prints it with the reason (status 2), two
# maps are refused, a map path that is a loop of links or no regular file
# is refused (status 1), and without an X display the editor says so on the
# terminal and exits with -1; every message names the program as installed.
set -u
source "$(dirname "$0")/common.bash"

make_data
cd "$WORK/data"

out=$("$BUILD_DIR/editor" --help 2>"$WORK/help.err")
rc=$?
[ "$rc" = 0 ] || fail "--help: status $rc"
case "$out" in "Usage: davovaz-editor [--window] [PATH]"*) ;; *) fail "--help said: $out" ;; esac
[ -s "$WORK/help.err" ] && fail "--help wrote to stderr: $(cat "$WORK/help.err")"

out=$("$BUILD_DIR/editor" --fast 2>&1)
rc=$?
[ "$rc" = 2 ] || fail "--fast: status $rc"
case "$out" in "davovaz-editor: Unknown option --fast"*"Usage: davovaz-editor"*) ;; *) fail "--fast said: $out" ;; esac

out=$("$BUILD_DIR/editor" a.zkm b.zkm 2>&1)
rc=$?
[ "$rc" = 2 ] || fail "two maps: status $rc"
case "$out" in *"Only one map"*) ;; *) fail "two maps said: $out" ;; esac

# a loop of links and a named pipe are refused with the reason, before any
# window (no display is needed to hear it) and without touching them
ln -s loop.zkm loop.zkm
mkfifo pipe.zkm
for case in "loop.zkm:Too many levels of symbolic links" "pipe.zkm:it is a named pipe, not a map file"; do
    map=${case%%:*} reason=${case#*:}
    out=$(env -u DISPLAY timeout 10 "$BUILD_DIR/editor" --window "$map" 2>&1)
    rc=$?
    [ "$rc" = 1 ] || fail "$map: status $rc: $out"
    [ "$out" = "davovaz-editor: cannot edit $map: $reason" ] || fail "$map said: $out"
done
[ "$(readlink loop.zkm)" = loop.zkm ] || fail "the link loop was changed"
[ -p pipe.zkm ] || fail "the named pipe was changed"

out=$(env -u DISPLAY "$BUILD_DIR/editor" --window 2>&1)
rc=$?
[ "$rc" = 255 ] || fail "no display: status $rc, expected -1 (255): $out"
case "$out" in "davovaz-editor: "*"DISPLAY is not set"*) ;; *) fail "no display said: $out" ;; esac
grep -q -E "runtime error|ERROR: AddressSanitizer" <<<"$out" && fail "sanitizer report: $out"
echo "editor arguments ok; without a display: $out"
