#!/usr/bin/env bash
# The core library must stand without the game: no core object may refer to
# a symbol that only the game library defines.  Usage: check_core.sh CORE GAME
set -eu
core=$1
game=$2

# symbols the game library defines, and those the core leaves undefined
nm --defined-only -g "$game" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDBRGS]$/ { print $3 }' | sort -u >"${TMPDIR:-/tmp}/dk_game_syms.$$"
nm --undefined-only -g "$core" 2>/dev/null | awk '{ print $NF }' | sort -u >"${TMPDIR:-/tmp}/dk_core_undef.$$"
bad=$(comm -12 "${TMPDIR:-/tmp}/dk_core_undef.$$" "${TMPDIR:-/tmp}/dk_game_syms.$$" | c++filt)
rm -f "${TMPDIR:-/tmp}/dk_game_syms.$$" "${TMPDIR:-/tmp}/dk_core_undef.$$"

# and which core object asks for each, to say where to look
if [ -n "$bad" ]; then
    echo "FAIL: the core refers to game-only symbols:"
    echo "$bad" | sed 's/^/  /'
    nm -A --undefined-only -g -C "$core" 2>/dev/null | grep -F -f <(echo "$bad") | sed 's/^/  /' | head -40
    exit 1
fi
echo "core stands alone: $(nm --defined-only -g "$core" | awk 'NF == 3' | wc -l) core symbols, none taken from the game"
