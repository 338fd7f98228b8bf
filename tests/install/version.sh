#!/usr/bin/env bash
# One version everywhere: --version of both programs (without a display,
# from any folder), the metainfo's release and the changelog's latest entry
# all say the version of project().
#
#   tests/install/version.sh BUILD_DIR SOURCE_DIR VERSION
set -u
BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
VERSION=$3
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "$VERSION" | grep -q -E '^[0-9]+\.[0-9]+\.[0-9]+$' || fail "project() version '$VERSION' is not x.y.z"

# program: the line its --version must print
for pair in "game:davovaz $VERSION" "editor:davovaz-editor $VERSION"; do
    program=${pair%%:*} want=${pair#*:}
    out=$(cd / && env -u DISPLAY -u DAVOVAZ_DATA "$BUILD_DIR/$program" --version 2>&1)
    rc=$?
    [ "$rc" = 0 ] || fail "$program --version: exit status $rc ($out)"
    [ "$out" = "$want" ] || fail "$program --version printed '$out', not '$want'"
done

release=$(python3 - "$BUILD_DIR"/generated/*.metainfo.xml <<'PY'
import sys, xml.etree.ElementTree as ET
rels = ET.parse(sys.argv[1]).getroot().findall("releases/release")
print(rels[0].get("version") if rels else "")
PY
)
[ "$release" = "$VERSION" ] || fail "the metainfo's newest release is '$release', not $VERSION"

logged=$(dpkg-parsechangelog -l "$SOURCE_DIR/dist/changelog" -S Version)
[ "$logged" = "$VERSION" ] || fail "dist/changelog's latest entry is $logged, not $VERSION"
echo "version ok: $VERSION"
