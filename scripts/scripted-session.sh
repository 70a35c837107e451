#!/usr/bin/env bash
# A short demonstration of the viewer on a virtual display (called by run.sh
# with DISPLAY and WINEPREFIX set): start it, let live video run, take
# screenshots, close it. Arguments: viewer.exe, output folder, build folder.
set -uo pipefail
viewer=$1
out=$2
build=$3
snap() {
    wine "$build/tests/harness/zvp_snap.exe" "$(winepath -w "$out/$1.bmp")" >/dev/null 2>&1 &&
        convert "$out/$1.bmp" "$out/$1.png" && rm -f "$out/$1.bmp"
    echo "  screenshot: $out/$1.png"
}
# find_window TITLE: the X window of a viewer window, waiting up to 30 s.
find_window() {
    local id
    for _ in $(seq 60); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.5
    done
    return 1
}

wine "$viewer" >"$out/viewer.log" 2>&1 &
viewer_pid=$!
if main=$(find_window "ZVP View Panel"); then
    sleep 3
    snap 01-main-window
    xdotool windowclose "$main" 2>/dev/null || true
else
    echo "  the main window did not appear within 30 s"
    snap 01-no-window
fi
for _ in $(seq 20); do
    kill -0 "$viewer_pid" 2>/dev/null || break
    sleep 0.5
done
kill "$viewer_pid" 2>/dev/null || true
