#!/usr/bin/env bash
# The Debian package that package_build made: its fields, its contents
# (the programs under /usr/games, the data under /usr/share/games/davovaz
# with the font a link to Debian's, the desktop entries, icons, metainfo,
# manual pages and the copyright, nothing else), and the package unpacked
# with dpkg -x into a scratch root: the desktop files pass
# appstreamcli validate-tree, the installed davovaz runs from / on the data
# of that root far enough to show the menu and leaves with status 0, the
# installed davovaz-mapcheck checks the installed default map, and the
# installed data folder is unchanged afterwards.
#
# dpkg -x installs no dependencies: the font package's file is copied from
# this machine (fonts-humor-sans is a test package) to where the package's
# link points inside the scratch root, as installing the dependency would.
# The programs find the data beside themselves (../share/games/davovaz from
# /usr/games), so the scratch root needs no DAVOVAZ_DATA.
#
#   tests/install/package.sh BUILD_DIR SOURCE_DIR VERSION
set -u
source "$(dirname "$0")/../e2e/common.bash"
VERSION=$3
DEB=$(ls "$BUILD_DIR"/package-test/*.deb 2>/dev/null | head -1)
[ -n "$DEB" ] || fail "no package in $BUILD_DIR/package-test (package_build makes it)"
SYSTEM_FONT=/usr/share/fonts/truetype/humor-sans/Humor-Sans.ttf
[ -f "$SYSTEM_FONT" ] || fail "$SYSTEM_FONT is missing: install fonts-humor-sans"

# ---------------------------------------------------------------- fields
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = davovaz ] || fail "package name $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "package version $(field Version), not $VERSION"
[ "$(field Section)" = games ] || fail "section $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture $(field Architecture)"
depends=$(field Depends)
# Debian's font, and libraries of the game, the editor and the map checker
# as dpkg-shlibdeps finds them in the programs
for dep in fonts-humor-sans fonts-dejavu-core liballegro4.4 libavformat libavcodec libswresample libfreetype6 zlib1g libpng16-16 libc6; do
    case ", $depends" in *", $dep"*) ;; *) fail "Depends lacks $dep: $depends" ;; esac
done

# ---------------------------------------------------------------- contents
dpkg-deb -c "$DEB" >"$WORK/contents" || fail "dpkg-deb -c failed"
# every entry owned by root, as path (a directory ends in /)
awk '$2 != "root/root" { print "owner " $2 " of " $6 }' "$WORK/contents" >"$WORK/owners"
[ ! -s "$WORK/owners" ] || fail "$(head -3 "$WORK/owners")"
awk '{ sub(/^\.\//, "", $6); print substr($1, 1, 1), $1, $6 }' "$WORK/contents" >"$WORK/entries"
files() { awk '$1 != "d" { print $3 }' "$WORK/entries" | sort; }

# what must be there, outside the data folder
DATA=usr/share/games/davovaz
{
    for p in davovaz davovaz-editor davovaz-mapcheck; do
        echo "usr/games/$p"
        echo "usr/share/man/man6/$p.6.gz"
    done
    for e in davovaz davovaz-editor; do
        echo "usr/share/applications/$e.desktop"
        for s in 16 32 48 64 128 256; do echo "usr/share/icons/hicolor/${s}x${s}/apps/$e.png"; done
        echo "usr/share/icons/hicolor/scalable/apps/$e.svg"
    done
    echo usr/share/doc/davovaz/copyright
    echo usr/share/doc/davovaz/changelog.gz
    # the data: what the source tree's data folder holds, leftovers of
    # editors and map writes aside, and the font's licence only with the font
    (cd "$SOURCE_DIR/data" && find . -type f ! -name '*.tmp*' ! -name '*.swp' ! -name map.dkm \
        ! -path ./fonts/LICENSE-Humor-Sans.txt | sed "s|^\./|$DATA/|")
} | sort >"$WORK/wanted"
files | grep -v '^usr/share/metainfo/' >"$WORK/held"
diff "$WORK/wanted" "$WORK/held" >"$WORK/contents.diff" ||
    fail "package contents differ from the expected list (< missing, > unexpected): $(head -8 "$WORK/contents.diff" | tr '\n' ' ')"
[ "$(files | grep -c '^usr/share/metainfo/.*\.metainfo\.xml$')" = 1 ] || fail "not one metainfo file: $(files | grep metainfo)"
grep -q "^l .* $DATA/fonts/test.ttf$" "$WORK/entries" || fail "fonts/test.ttf is not a link"
link=$(grep " \./$DATA/fonts/test.ttf -> " "$WORK/contents" | sed 's/.* -> //')
[ "$link" = ../../../fonts/truetype/humor-sans/Humor-Sans.ttf ] || fail "fonts/test.ttf points at '$link'"
# programs 755, everything else 644
awk '$1 == "-" && $3 ~ /^usr\/games\// && $2 != "-rwxr-xr-x" { print }
     $1 == "-" && $3 !~ /^usr\/games\// && $2 != "-rw-r--r--" { print }' "$WORK/entries" >"$WORK/modes"
[ ! -s "$WORK/modes" ] || fail "wrong modes: $(head -3 "$WORK/modes" | tr '\n' ' ')"
echo "contents ok: $(files | wc -l) files, $(stat -c %s "$DEB") bytes"

# ---------------------------------------------------------------- unpacked
ROOT="$WORK/root"
dpkg -x "$DEB" "$ROOT" || fail "dpkg -x failed"
mkdir -p "$ROOT$(dirname "$SYSTEM_FONT")"
cp "$SYSTEM_FONT" "$ROOT$SYSTEM_FONT"
[ -f "$ROOT/$DATA/fonts/test.ttf" ] || fail "the font link does not reach the font package's file in the root"
appstreamcli validate-tree --no-net "$ROOT" >"$WORK/tree.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$WORK/tree.log")"
sums() { (cd "$ROOT/$DATA" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
sums >"$WORK/data.before"

out=$("$ROOT/usr/games/davovaz-editor" --version 2>&1) || fail "installed davovaz-editor --version: $out"
[ "$out" = "davovaz-editor $VERSION" ] || fail "installed davovaz-editor --version: $out"
out=$(cd / && env -u DAVOVAZ_DATA "$ROOT/usr/games/davovaz-mapcheck" "$ROOT/$DATA/map.zkm" 2>&1) ||
    fail "installed davovaz-mapcheck on the installed default map: $out"
echo "installed davovaz-mapcheck: $(echo "$out" | tail -1)"

# the installed game from /, with a scratch home and no data named
start_xvfb
make_message_log
mkdir -p "$WORK/home"
(cd / && exec env -u DAVOVAZ_DATA -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$WORK/home" \
    PATH="$WORK/bin:$PATH" "$ROOT/usr/games/davovaz") >"$WORK/game.out" 2>&1 &
GAME_PID=$!
wait_for 30 game_window_ready || fail "installed davovaz: no window (output: $(tail -3 "$WORK/game.out"))"
game_running || fail "installed davovaz left at start (output: $(tail -3 "$WORK/game.out"))"
# it runs in the data folder it found: the root's, beside it
cwd=$(readlink "/proc/$GAME_PID/cwd")
[ "$cwd" = "$ROOT/$DATA" ] || fail "installed davovaz runs in $cwd, not the root's data folder"
key_down 1
wait_for 30 menu_seen || fail "installed davovaz: no menu after 1"
key_up 1
click_until 204 614 30 game_gone || fail "installed davovaz did not leave within 30 s of Exit Drelk"
game_status_ok

sums >"$WORK/data.after"
diff "$WORK/data.before" "$WORK/data.after" >/dev/null || fail "the installed data folder changed: $(diff "$WORK/data.before" "$WORK/data.after" | head -3)"
echo "package ok: unpacked, the installed davovaz showed its menu from / and left with status 0, its data unchanged"
