#!/usr/bin/env bash
# Builds FFmpeg (the two MPEG-4 encoders, the AVI muxer, libswscale) and
# libjpeg-turbo for 32-bit mingw from Debian's source packages, into a cache
# that later runs and fresh clones reuse. Prints the install prefix.
# FFmpeg is built as DLLs that ship beside the executable, so that a user can
# replace them with their own build of the same source (it is LGPL); its
# configure line is quoted in THIRD-PARTY-NOTICES.txt and must stay in step.
set -euo pipefail

cache=${ZVP_DEPS_CACHE:-/var/cache/zvp-deps}
prefix=$cache/mingw-i686
# The stamp names the configure: a cache built with another one is rebuilt.
stamp=$prefix/.complete-v3-shared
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
# THIRD-PARTY-NOTICES.txt names the exact source versions; its test reads them here.
mkdir -p "$prefix/share"
for package in ffmpeg libjpeg-turbo; do
    echo "$package $(sed -n 's/^Version: //p' "${package}"_*.dsc)"
done >"$prefix/share/zvp-sources.txt"

jobs=$(nproc)

tar xf ffmpeg_*.orig.tar.xz
cd ffmpeg-*/
# libgcc goes into each DLL: the package ships no compiler runtime DLL.
./configure --prefix="$prefix" --enable-cross-compile --cross-prefix=i686-w64-mingw32- \
    --arch=x86 --target-os=mingw32 --disable-everything --disable-programs --disable-doc \
    --disable-network --disable-autodetect --disable-static --enable-shared \
    --enable-encoder=mpeg4,msmpeg4v3 --enable-decoder=mpeg4,msmpeg4v3,rawvideo \
    --enable-muxer=avi --enable-demuxer=avi --enable-protocol=file \
    --disable-avdevice --disable-swresample --disable-postproc --disable-avfilter \
    --extra-ldflags=-static-libgcc >&2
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
