#!/usr/bin/env bash
# The editor's command line: --help prints the usage on the standard output
# (status 0), an unknown option prints it with the reason (status 2), two
# maps are refused, and without an X display the editor says so on the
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

out=$(env -u DISPLAY "$BUILD_DIR/editor" --window 2>&1)
rc=$?
[ "$rc" = 255 ] || fail "no display: status $rc, expected -1 (255): $out"
case "$out" in "davovaz-editor: "*"DISPLAY is not set"*) ;; *) fail "no display said: $out" ;; esac
grep -q -E "runtime error|ERROR: AddressSanitizer" <<<"$out" && fail "sanitizer report: $out"
echo "editor arguments ok; without a display: $out"
