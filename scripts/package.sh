#!/usr/bin/env bash
# The release command: sets up the machine, builds the Windows program and
# leaves the two downloads and their checksums in dist/:
#   ZvpViewPanel-<version>-setup.exe     the installer
#   ZvpViewPanel-<version>-portable.zip  the program folder to run from anywhere
#   SHA256SUMS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZVP_BUILD_ROOT:-$root/build}/windows
dist=$root/dist

bash "$root/scripts/setup-machine.sh"
deps=$(bash "$root/scripts/build-deps.sh")
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DZVP_DEPS_PREFIX="$deps" >/dev/null
cmake --build "$build" --target zvp_packages

version=$(sed -n 's/^project(ZvpViewPanel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
rm -rf "$dist"
mkdir -p "$dist"
for file in "ZvpViewPanel-$version-setup.exe" "ZvpViewPanel-$version-portable.zip"; do
    cp "$build/packaging/$file" "$dist/"
done
(cd "$dist" && sha256sum "ZvpViewPanel-$version-setup.exe" "ZvpViewPanel-$version-portable.zip" >SHA256SUMS)
ls -l "$dist"
