#!/usr/bin/env bash
# The manual pages the configure step made render without a warning, with
# groff's warnings all on and with man itself, have the sections a user
# looks for, and name every environment variable the game reads; the
# compressed copies that are installed hold the same text.  The game's page
# tells what README tells a player: the pause, every line of the settings
# page (as README's table lists them), rebinding, the gamepad, every value
# of config.ini, and --help.
#
#   tests/install/manpages.sh BUILD_DIR
set -u
BUILD_DIR=$(cd "$1" && pwd)
MAN="$BUILD_DIR/generated/man"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# page: the sections it must have
declare -A SECTIONS=(
    [davovaz]="NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT EXIT_STATUS"
    [davovaz-editor]="NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT EXIT_STATUS"
    [davovaz-mapcheck]="NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT EXIT_STATUS"
)
for page in davovaz davovaz-editor davovaz-mapcheck; do
    src="$MAN/$page.6"
    [ -s "$src" ] || fail "no $src"
    out=$(groff -ww -z -man "$src" 2>&1) || fail "$page.6: groff failed: $out"
    [ -z "$out" ] || fail "$page.6: groff says: $out"
    out=$(MANWIDTH=80 man --warnings -l "$src" 2>&1 >/dev/null) || fail "$page.6: man -l failed: $out"
    [ -z "$out" ] || fail "$page.6: man -l says: $out"
    for s in ${SECTIONS[$page]}; do
        grep -q "^\.SH \"\?${s//_/ }\"\?\$" "$src" || fail "$page.6 has no section ${s//_/ }"
    done
    [ "$(head -1 "$src")" != "" ] && grep -q "^\.TH ${page^^} 6 " "$src" || fail "$page.6 is not a page of section 6"
    gzip -dc "$src.gz" | cmp -s - "$src" || fail "$page.6.gz does not hold $page.6"
done

for var in DAVOVAZ_DATA DAVOVAZ_DEBUG_RADIO DAVOVAZ_DEBUG_WRECKS SSL_CERT_FILE XDG_CONFIG_HOME XDG_DATA_HOME; do
    grep -q "^\.B $var\$" "$MAN/davovaz.6" || fail "davovaz.6 does not describe $var"
done
# the game's page as a reader sees it, on one line
TEXT=$(MANWIDTH=200 man --nh --nj -l "$MAN/davovaz.6" 2>/dev/null | col -b | tr -s ' \n' '  ')
says() { grep -qiF -- "$1" <<<"$TEXT" || fail "davovaz.6 does not say '$1'"; }
README="$(dirname "$0")/../../README.md"
# the lines of the settings page, from README's table
lines=$(awk '/^\| Line \| Values \|/ { on = 1; next } on && /^\|---/ { next } on && /^\|/ { sub(/^\| */, ""); sub(/ *\|.*/, ""); print; next } on { exit }' "$README")
[ "$(wc -l <<<"$lines")" -ge 8 ] || fail "README's settings table was not found: $lines"
while IFS= read -r line; do
    says "$line"
done <<<"$lines"
for phrase in "P pause, and go on" "settings page" "binds them to others" "Gamepad" "Start pause" \
    "the window scale" "the effects volume" "the radio volume" "the twelve play keys as Allegro key codes" \
    "--help"; do
    says "$phrase"
done
echo "manual pages ok"
