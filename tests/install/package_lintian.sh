#!/usr/bin/env bash
# lintian finds no error in the Debian package (its warnings and infos are
# shown).
#
#   tests/install/package_lintian.sh BUILD_DIR
set -u
BUILD_DIR=$(cd "$1" && pwd)
deb=$(ls "$BUILD_DIR"/package-test/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no package in $BUILD_DIR/package-test (package_build makes it)" >&2; exit 1; }
# lintian warns when it runs as root; its tags are what count
lintian --fail-on error --display-info "$deb" 2>&1 | grep -v "^running with root privileges"
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || { echo "FAIL: lintian found errors in $deb (status $status)" >&2; exit 1; }
echo "lintian: no errors"
