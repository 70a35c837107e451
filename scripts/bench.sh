#!/usr/bin/env bash
# Builds the benchmarks optimised and without sanitizers and runs them all
# (or those whose names match $1). OpenCV and libyuv are installed here only
# because some benchmarks compare our kernels with them; the viewer never
# links either.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZVP_BUILD_ROOT:-$root/build}/bench
bash "$root/scripts/setup-machine.sh"
for package in libopencv-dev libyuv-dev; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$package"
    fi
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZVP_SANITIZE=OFF >/dev/null
cmake --build "$build"
for program in $(find "$build/benchmarks" -type f -executable -name '*_benchmark' | sort); do
    if [ -z "${1:-}" ] || [[ $(basename "$program") == *$1* ]]; then
        echo "== $(basename "$program")"
        "$program" --benchmark_min_time=0.5
    fi
done
