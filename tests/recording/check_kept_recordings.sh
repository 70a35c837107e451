#!/usr/bin/env bash
# Reads the recordings that a Windows test kept (each NAME.avi beside a
# NAME.frames with the frames its index lists) with the native FFmpeg tools:
# every listed frame must be read and the whole file decode without an error.
# Frames past the last checkpoint may be read as well (a reader that scans the
# file finds them); fewer frames than listed is a failure. A NAME.rate beside
# it gives the frame rate the stream must declare ("15/1"). Removes the folder
# when every file passes.
# Usage: check_kept_recordings.sh FOLDER
set -uo pipefail
folder=${1:?usage: check_kept_recordings.sh FOLDER}
failures=0
checked=0
shopt -s nullglob
for file in "$folder"/*.avi; do
    listed=$(tr -d '\r\n' <"${file%.avi}.frames" 2>/dev/null)
    if [ -z "$listed" ]; then
        echo "FAIL $file: no frame count beside it"
        failures=$((failures + 1))
        continue
    fi
    read_frames=$(ffprobe -v error -count_frames -select_streams v:0 \
        -show_entries stream=nb_read_frames -of default=nw=1:nk=1 "$file" 2>&1)
    errors=$(ffmpeg -nostdin -v error -i "$file" -f null - 2>&1)
    rate=$(tr -d '\r\n' <"${file%.avi}.rate" 2>/dev/null)
    declared=$rate
    if [ -n "$rate" ]; then
        declared=$(ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate \
            -of default=nw=1:nk=1 "$file" 2>&1)
    fi
    if ! [[ "$read_frames" =~ ^[0-9]+$ ]] || [ "$read_frames" -lt "$listed" ] ||
        [ -n "$errors" ] || [ "$declared" != "$rate" ]; then
        echo "FAIL $(basename "$file"): index lists $listed, ffprobe read '$read_frames'" \
            "at '$declared' (want '$rate'); $errors"
        failures=$((failures + 1))
    else
        echo "ok $(basename "$file"): index lists $listed frames, ffprobe read" \
            "$read_frames${rate:+ at $rate}"
    fi
    checked=$((checked + 1))
done
if [ "$checked" -eq 0 ]; then
    echo "skipped: no kept recordings in $folder (the Windows test that keeps them runs first)"
    exit 77
fi
if [ "$failures" -eq 0 ]; then
    rm -rf "$folder"
fi
exit $((failures > 0))
