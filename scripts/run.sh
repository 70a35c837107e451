#!/usr/bin/env bash
# The run command: sets up the machine, builds the viewer and starts it under
# Wine with the virtual camera (ZVP_VIRTUAL_CAMERA, default usb2) on your
# display. Without a display it runs a short scripted session on a virtual one
# and leaves screenshots (and whatever the session saved) in a folder it names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZVP_BUILD_ROOT:-$root/build}/windows
export ZVP_VIRTUAL_CAMERA=${ZVP_VIRTUAL_CAMERA:-usb2}

bash "$root/scripts/setup-machine.sh"
deps=$(bash "$root/scripts/build-deps.sh")
source "$root/scripts/compiler-cache.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DZVP_DEPS_PREFIX="$deps" >/dev/null
cmake --build "$build" --target ZvpViewPanel zvp_snap
viewer=$build/app/ZvpViewPanel.exe
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX"

if [ -n "${DISPLAY:-}" ]; then
    exec wine "$viewer"
fi

out=${ZVP_SESSION_DIR:-$root/out/session-$(date +%Y%m%d-%H%M%S)}
mkdir -p "$out"
source "$root/scripts/virtual-display.sh"
start_virtual_display "${ZVP_SCREEN:-1280x1024x24}"
trap 'wineserver -k 2>/dev/null || true; stop_virtual_display' EXIT
bash "$root/scripts/scripted-session.sh" "$viewer" "$out" "$build"
echo "The session's screenshots and files are in: $out"
