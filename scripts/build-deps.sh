#!/usr/bin/env bash
# Builds FFmpeg (the two MPEG-4 encoders, the AVI muxer, libswscale) and
# libjpeg-turbo for 32-bit mingw from Debian's source packages, into a cache
# that later runs and fresh clones reuse. Prints the install prefix.
set -euo pipefail

cache=${ZVP_DEPS_CACHE:-/var/cache/zvp-deps}
prefix=$cache/mingw-i686
# The stamp names the configure: a cache built with another one is rebuilt.
stamp=$prefix/.complete-v2-asm
here=$(cd "$(dirname "$0")/.." && pwd)

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

src=$cache/src
rm -rf "$src" "$prefix"
mkdir -p "$src" "$prefix"
cd "$src"
apt-get source --download-only ffmpeg libjpeg-turbo >&2

jobs=$(nproc)

tar xf ffmpeg_*.orig.tar.xz
cd ffmpeg-*/
./configure --prefix="$prefix" --enable-cross-compile --cross-prefix=i686-w64-mingw32- \
    --arch=x86 --target-os=mingw32 --disable-everything --disable-programs --disable-doc \
    --disable-network --disable-autodetect --enable-static --disable-shared \
    --enable-encoder=mpeg4,msmpeg4v3 --enable-decoder=mpeg4,msmpeg4v3,rawvideo \
    --enable-muxer=avi --enable-demuxer=avi --enable-protocol=file \
    --disable-avdevice --disable-swresample --disable-postproc --disable-avfilter >&2
make -j"$jobs" >&2
make install >&2
cd "$src"

tar xf libjpeg-turbo_*.orig.tar.gz
jpeg_src=$(find . -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
cmake -S "$jpeg_src" -B jpeg-build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DENABLE_SHARED=OFF -DWITH_SIMD=ON -DCMAKE_INSTALL_PREFIX="$prefix" >&2
cmake --build jpeg-build >&2
cmake --install jpeg-build >&2

rm -rf "$src"
touch "$stamp"
echo "$prefix"
