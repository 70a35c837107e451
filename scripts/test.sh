#!/usr/bin/env bash
# The test command: sets up the machine, builds the native and the Windows
# trees, runs every test (native under ASan/UBSan, Windows under Wine on a
# virtual display) and ends with one summary line.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=${ZVP_BUILD_ROOT:-$root/build}
jobs=$(nproc)

bash "$root/scripts/setup-machine.sh" || { echo "machine set-up failed" >&2; exit 1; }
deps=$(bash "$root/scripts/build-deps.sh") || { echo "dependency build failed" >&2; exit 1; }
source "$root/scripts/compiler-cache.sh"

passed=0
failed=0
# count_results LOG: adds the totals of one ctest run to passed/failed.
count_results() {
    local line total bad
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
    if [ -z "$line" ]; then
        failed=$((failed + 1))
        return
    fi
    bad=$(sed -E 's/.*tests passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
}

# slowest LOG: the ten slowest tests of one ctest run, to keep the run's cost
# in view.
slowest() {
    echo "== slowest tests"
    sed -nE 's/^.*Test +#[0-9]+: ([^ ]+) \.*.* ([0-9.]+) sec$/\2 \1/p' "$1" |
        sort -rn | head -n 10
}

echo "== native build"
native=$builds/native
if cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null &&
    cmake --build "$native" -j "$jobs"; then
    (cd "$native" && ctest --output-on-failure -j "$jobs" --timeout 300) 2>&1 | tee "$native/ctest.log"
    count_results "$native/ctest.log"
else
    echo "native build failed"
    failed=$((failed + 1))
fi

echo "== windows build"
windows=$builds/windows
if cmake -S "$root" -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DZVP_DEPS_PREFIX="$deps" >/dev/null &&
    cmake --build "$windows" -j "$jobs"; then
    # One virtual display and one long-lived wine server for the whole run:
    # without the server each test would wait for Wine's background processes.
    source "$root/scripts/virtual-display.sh"
    start_virtual_display "${ZVP_SCREEN:-1280x1024x24}"
    export WINEDEBUG=-all
    # Tests that make Wine virtual desktops run in a prefix of their own (a
    # desktop's size stays the screen size of its prefix); both get a server.
    desktops=$windows/wineprefix-desktops
    for prefix in "$desktops" "$windows/wineprefix"; do
        export WINEPREFIX=$prefix
        bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX"
        wineserver -p
        wine wineboot >/dev/null 2>&1
    done
    # No second chances: a test that passes only on a retry has a race.
    (cd "$windows" && ctest --output-on-failure -j "$jobs" --timeout 300) 2>&1 |
        tee "$windows/ctest.log"
    count_results "$windows/ctest.log"
    slowest "$windows/ctest.log"
    WINEPREFIX=$desktops wineserver -k 2>/dev/null
    wineserver -k 2>/dev/null
    stop_virtual_display
else
    echo "windows build failed"
    failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
