#!/usr/bin/env bash
# Installs everything the builds, the tests and the run command need on a fresh
# Debian 12 machine (as root). Does nothing when all of it is already there.
set -euo pipefail

packages=(
    # the Windows build and Wine to run it on a virtual display
    mingw-w64 g++-mingw-w64-i686 wine wine32:i386 wine64 xvfb xauth x11-utils xdotool
    # fonts that render Hangul under Wine; screenshots and artwork
    fonts-nanum fonts-dejavu-core imagemagick python3 python3-pil icoutils
    # building: CMake, Ninja, SIMD for libjpeg-turbo, source packages
    cmake ninja-build nasm pkg-config dpkg-dev make clang-format ccache
    # native libraries and test tools
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
    libturbojpeg0-dev libjpeg62-turbo-dev ffmpeg
    # rendering the PostScript that the print tests send to a file port
    ghostscript
    # the release's installer
    nsis
)

# A package that is not installed at all prints no status line, so count the
# installed ones rather than look for a bad one.
have_all() {
    local installed
    installed=$(dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null |
        grep -c '^install ok installed$')
    [ "$installed" -eq "${#packages[@]}" ]
}

sources=/etc/apt/sources.list.d/debian.sources
# Debian 12 lists its archives in deb822 form; older set-ups in sources.list.
sources_ready() {
    if [ -f "$sources" ]; then
        grep -q '^Types: deb deb-src$' "$sources"
    else
        grep -qs '^deb-src' /etc/apt/sources.list
    fi
}

if dpkg --print-foreign-architectures | grep -qx i386 && sources_ready && have_all; then
    exit 0
fi

export DEBIAN_FRONTEND=noninteractive
dpkg --add-architecture i386
# Source packages are how FFmpeg and libjpeg-turbo reach the mingw build.
if [ -f "$sources" ]; then
    sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
elif ! grep -qs '^deb-src' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >> /etc/apt/sources.list
fi
apt-get update
apt-get install -y --no-install-recommends "${packages[@]}"
