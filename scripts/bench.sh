#!/usr/bin/env bash
# Builds the benchmarks optimised and without sanitizers and runs them all
# (or those whose names match $1). OpenCV and libyuv are installed here only
# because some benchmarks compare our kernels with them; the viewer never
# links either.
#
# The benchmarks time the native build; users run the 32-bit Windows build.
# So the speed probes also run twice each, natively and as the Windows build
# under Wine, one after the other, so that what ships is read beside what
# the same code and libraries do natively (`bench.sh probes` runs only them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=${ZVP_BUILD_ROOT:-$root/build}
build=$builds/bench
filter=${1:-}
bash "$root/scripts/setup-machine.sh"
source "$root/scripts/compiler-cache.sh"
for package in libopencv-dev libyuv-dev; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$package"
    fi
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZVP_SANITIZE=OFF >/dev/null
cmake --build "$build"
if [ "$filter" != probes ]; then
    for program in $(find "$build/benchmarks" -type f -executable -name '*_benchmark' | sort); do
        if [ -z "$filter" ] || [[ $(basename "$program") == *$filter* ]]; then
            echo "== $(basename "$program")"
            "$program" --benchmark_min_time=0.5
        fi
    done
fi
if [ -n "$filter" ] && [ "$filter" != probes ]; then
    exit 0
fi

deps=$(bash "$root/scripts/build-deps.sh")
windows=$builds/windows
cmake -S "$root" -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DZVP_DEPS_PREFIX="$deps" >/dev/null
cmake --build "$windows" --target encoder_speed_probe conversion_speed_probe live_speed_probe
source "$root/scripts/virtual-display.sh"
start_virtual_display "${ZVP_SCREEN:-1280x1024x24}"
export WINEPREFIX=$windows/wineprefix WINEDEBUG=-all
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true; stop_virtual_display' EXIT
wineserver -p
wine wineboot >/dev/null 2>&1

# probe NAME ARGS: the native probe, then the shipped one under Wine.
probe() {
    local name=$1 folder=$2
    shift 2
    echo "== $name, native (Debian's libraries)"
    "$build/tests/$folder/$name" "$@"
    echo "== $name, Windows build under Wine (what ships)"
    wine "$windows/tests/$folder/$name.exe" "$@"
}
probe encoder_speed_probe recording 300
probe conversion_speed_probe imaging 7
echo "== live_speed_probe, Windows build under Wine (no native twin: it drives a window)"
wine "$windows/tests/app/live_speed_probe.exe" 5
