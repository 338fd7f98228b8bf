#!/usr/bin/env bash
# The editor's command line: --help and an unknown option print the usage
# (status 2), two maps are refused, and without an X display the editor
# says so on the terminal and exits with -1.
set -u
source "$(dirname "$0")/common.bash"

make_data
cd "$WORK/data"

out=$("$BUILD_DIR/editor" --help 2>&1)
rc=$?
[ "$rc" = 2 ] || fail "--help: status $rc"
case "$out" in *"Usage: editor [--window] [PATH]"*) ;; *) fail "--help said: $out" ;; esac

out=$("$BUILD_DIR/editor" --fast 2>&1)
rc=$?
[ "$rc" = 2 ] || fail "--fast: status $rc"
case "$out" in *"Unknown option --fast"*) ;; *) fail "--fast said: $out" ;; esac

out=$("$BUILD_DIR/editor" a.zkm b.zkm 2>&1)
rc=$?
[ "$rc" = 2 ] || fail "two maps: status $rc"
case "$out" in *"Only one map"*) ;; *) fail "two maps said: $out" ;; esac

out=$(env -u DISPLAY "$BUILD_DIR/editor" --window 2>&1)
rc=$?
[ "$rc" = 255 ] || fail "no display: status $rc, expected -1 (255): $out"
case "$out" in *"DISPLAY is not set"*) ;; *) fail "no display said: $out" ;; esac
grep -q -E "runtime error|ERROR: AddressSanitizer" <<<"$out" && fail "sanitizer report: $out"
echo "editor arguments ok; without a display: $out"
