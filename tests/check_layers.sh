#!/usr/bin/env bash
# Each library stands on the floors below it only: no object of a library
# may refer to a symbol that only a library it must not use defines.
#   the core         uses nothing above it (radio, game, editor)
#   the radio        uses the core only
#   the editor       uses the core only (nothing of the game or the radio)
#   the game         uses the core and the radio (nothing of the editor)
# Usage: check_layers.sh CORE RADIO GAME EDITOR  (the static libraries)
set -eu
core=$1 radio=$2 game=$3 editor=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

defined() { nm --defined-only -g "$1" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDBRGSVW]$/ { print $3 }' | sort -u; }
wanted() { nm --undefined-only -g "$1" 2>/dev/null | awk '{ print $NF }' | sort -u; }

failed=0
# check NAME LIBRARY FORBIDDEN...
check() {
    local name=$1 lib=$2 f
    shift 2
    wanted "$lib" >"$tmp/wanted"
    : >"$tmp/forbidden"
    for f in "$@"; do defined "$f" >>"$tmp/forbidden"; done
    sort -u -o "$tmp/forbidden" "$tmp/forbidden"
    local bad
    bad=$(comm -12 "$tmp/wanted" "$tmp/forbidden")
    if [ -n "$bad" ]; then
        echo "FAIL: the $name refers to symbols of a library above it or beside it:"
        echo "$bad" | c++filt | sed 's/^/  /'
        nm -A --undefined-only -g "$lib" 2>/dev/null | grep -F -f <(echo "$bad") | c++filt | sed 's/^/  /' | head -40
        failed=1
    else
        echo "the $name stands alone: $(wanted "$lib" | wc -l) symbols taken from outside, none from $*"
    fi
}

check core "$core" "$radio" "$game" "$editor"
check radio "$radio" "$game" "$editor"
check editor "$editor" "$game" "$radio"
check game "$game" "$editor"
exit $failed
