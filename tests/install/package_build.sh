#!/usr/bin/env bash
# Builds the Debian package from this build with cpack, into
# BUILD_DIR/package-test/ where the package tests that follow find it.
#
#   tests/install/package_build.sh BUILD_DIR
set -u
BUILD_DIR=$(cd "$1" && pwd)
OUT="$BUILD_DIR/package-test"
rm -rf "$OUT"
mkdir -p "$OUT"
start=${EPOCHREALTIME/./}
cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$OUT" >"$OUT/cpack.log" 2>&1 || {
    echo "FAIL: cpack failed: $(tail -5 "$OUT/cpack.log")" >&2
    exit 1
}
rm -rf "$OUT/_CPack_Packages"
n=$(ls "$OUT"/*.deb 2>/dev/null | wc -l)
[ "$n" = 1 ] || { echo "FAIL: $n packages in $OUT" >&2; exit 1; }
echo "package built in $(((${EPOCHREALTIME/./} - start) / 1000)) ms: $(ls "$OUT"/*.deb), $(stat -c %s "$OUT"/*.deb) bytes"
