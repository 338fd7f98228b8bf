#!/usr/bin/env bash
# The desktop entries pass desktop-file-validate, and the metainfo the
# configure step made passes appstreamcli validate (without the network: its
# screenshot addresses are not fetched).  Hints and infos are shown, not
# failed on.
#
#   tests/install/desktop.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for entry in davovaz davovaz-editor; do
    out=$(desktop-file-validate "$SOURCE_DIR/dist/$entry.desktop" 2>&1) ||
        fail "$entry.desktop: $out"
    ! echo "$out" | grep -q -E "error|warning" || fail "$entry.desktop: $out"
    [ -z "$out" ] || echo "$out"
done

metainfo=$(ls "$BUILD_DIR"/generated/*.metainfo.xml 2>/dev/null)
[ "$(echo "$metainfo" | grep -c .)" = 1 ] || fail "not one metainfo file in $BUILD_DIR/generated: $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $metainfo"
echo "desktop entries and metainfo ok"
