#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for the game, builds it, and then either
# runs the game or runs every test.
#   tools/setup.sh run       install, build, play
#   tools/setup.sh test      install, build, run all tests
#   tools/setup.sh build     install and build only
# BUILD_DIR (default: build) and DAVOVAZ_BUILD (Release, Debug, Sanitize, Thread)
# choose the build folder and flavour.
set -eu
cd "$(dirname "$0")/.."

what=${1:-run}
build_dir=${BUILD_DIR:-build}
flavour=${DAVOVAZ_BUILD:-Release}

packages="build-essential cmake pkg-config liballegro4-dev libfreetype-dev zlib1g-dev libpng-dev
  libgtest-dev libbenchmark-dev libavformat-dev libavcodec-dev libswresample-dev
  xvfb xdotool x11-utils imagemagick python3 bc icecast2 ffmpeg openssl ca-certificates
  fonts-dejavu-core"

# only the tests need these: VLC serves a Windows Media (MMSH) station; the
# package tests build the Debian package (dpkg-dev, file), check it with
# lintian and run it on Debian's font; the install tests validate the
# desktop entries and the metainfo and render the manual pages; a screen
# test runs the game under a window manager (openbox), as does
# the test of message boxes staying above the game
test_packages="vlc-bin vlc-plugin-base dpkg-dev file lintian fonts-humor-sans desktop-file-utils openbox
  appstream groff-base man-db"

# installs those of the packages $2... not installed yet; $1 more apt options
install_missing() {
    local options=$1 missing="" p
    shift
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -n "$missing" ] || return 0
    local sudo=""
    [ "$(id -u)" = 0 ] || sudo=sudo
    echo "Installing:$missing"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $options $missing
}

install_missing "" $packages
[ "$what" != test ] || install_missing --no-install-recommends $test_packages

cmake -S . -B "$build_dir" -DDAVOVAZ_BUILD="$flavour"
cmake --build "$build_dir" -j"$(nproc)"

case "$what" in
run)
    cd data && exec "../$build_dir/game"
    ;;
test)
    ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
    ;;
build) ;;
*)
    echo "usage: $0 run|test|build" >&2
    exit 2
    ;;
esac
