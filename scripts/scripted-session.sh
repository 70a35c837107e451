#!/usr/bin/env bash
# A short demonstration of the viewer on a virtual display (called by run.sh
# with DISPLAY, WINEPREFIX and ZVP_VIRTUAL_CAMERA set). zvp_demo_session.exe
# starts the viewer, lets live video run and tours it: the Half, Quarter, Full
# and Screen views, the control panel, the About box, edge detection in the
# filter dialog, a still saved as BMP, two Quick Saves, a few seconds recorded
# through the Video Panel with the date, time and a caption stamped on them,
# and "Exit". Each step is bounded and logged to session.log; a step that
# fails is written down and the tour goes on. The screenshots are turned into
# PNG files. Arguments: viewer.exe, output folder, build folder.
set -uo pipefail
viewer=$1
out=$2
build=$3
# Longer than the tour ever takes (about a minute; it stops starting steps
# after 100 s), short enough that a hung Wine cannot hold the run command.
limit=${ZVP_SESSION_LIMIT:-150}

mkdir -p "$out"
if ! cmake --build "$build" --target zvp_demo_session >"$out/build-demo.log" 2>&1; then
    echo "  the session program did not build (see $out/build-demo.log)"
    exit 1
fi
rm -f "$out/build-demo.log"
demo=$build/tools/demo_session/zvp_demo_session.exe

echo "Scripted session (log: $out/session.log)"
timeout --kill-after=10 "$limit" \
    wine "$demo" "$(winepath -w "$viewer")" "$(winepath -w "$out")" 2>"$out/wine-stderr.log"
status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "  the session did not finish within $limit s; its viewer is ended with Wine's server"
    echo "the session was stopped after $limit s" >>"$out/session.log"
    # The tour ends its viewer itself; cut short, it leaves that to Wine.
    wineserver -k 2>/dev/null
fi
[ -s "$out/wine-stderr.log" ] || rm -f "$out/wine-stderr.log"

# Screenshots become PNG; the still that the session saved as BMP stays one.
for bmp in "$out"/*.bmp; do
    [ -e "$bmp" ] || continue
    [ "$(basename "$bmp")" = saved-still.bmp ] && continue
    convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
done

echo
echo "Summary:"
grep -E '^\[ *[0-9.]+\] (ok|FAILED) ' "$out/session.log" 2>/dev/null | sed -E 's/^\[ *[0-9.]+\] /  /'
# One frame from the middle of the recording shows its stamp.
if [ -f "$out/recording.avi" ] && command -v ffmpeg >/dev/null; then
    ffmpeg -v error -y -ss 2 -i "$out/recording.avi" -frames:v 1 "$out/recording-frame.png" ||
        echo "  no frame could be taken from the recording"
fi
if [ -f "$out/recording.avi" ] && command -v ffprobe >/dev/null; then
    echo
    echo "Recording: $(ffprobe -v error -select_streams v:0 -count_frames \
        -show_entries stream=codec_name,codec_tag_string,width,height,avg_frame_rate,nb_read_frames:format=duration \
        -of compact=p=0 "$out/recording.avi" 2>&1 | tr '\n' ' ')"
fi
echo
echo "Files:"
(cd "$out" && ls -l --time-style=+ | tail -n +2 | awk '{ printf "  %10s  %s\n", $5, $NF }')
exit 0
