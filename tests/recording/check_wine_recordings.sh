#!/usr/bin/env bash
# Reads the clips that wine_recordings_writer recorded under Wine with the
# native FFmpeg tools: each must have the right codec, FourCC, size and rate,
# exactly the frames the recorder delivered, and decode to its last frame
# without an error (a file caught in the middle of a checkpoint: every frame
# its index lists). The large uncompressed file must go on past 1 GB in an
# OpenDML extension chunk and play to its end; it is always removed, the clips
# only when all of them pass.
# Usage: check_wine_recordings.sh FOLDER
set -uo pipefail
folder=${1:?usage: check_wine_recordings.sh FOLDER}
failures=0

fail() {
    echo "FAIL $1: $2"
    failures=$((failures + 1))
}

# file codec fourcc rate
check() {
    local file=$folder/$1 codec=$2 tag=$3 rate=$4
    if [ ! -s "$file" ] || [ ! -s "${file%.avi}.frames" ]; then
        fail "$1" "not recorded"
        return
    fi
    local delivered probe expected
    # Written on Windows: the line ends in CR LF.
    delivered=$(tr -d '\r\n' <"${file%.avi}.frames")
    probe=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
        stream=codec_name,codec_tag_string,width,height,r_frame_rate,nb_read_frames \
        -of default=nw=1 "$file" 2>&1)
    expected="codec_name=$codec
codec_tag_string=$tag
width=640
height=512
r_frame_rate=$rate/1
nb_read_frames=$delivered"
    if [ "$probe" != "$expected" ]; then
        fail "$1" "ffprobe says
$probe
expected
$expected"
    else
        echo "ok $1: $codec $tag $rate fps, $delivered frames"
    fi
    local errors
    if ! errors=$(ffmpeg -nostdin -v error -xerror -i "$file" -f null - 2>&1) ||
        [ -n "$errors" ]; then
        fail "$1" "does not decode to the end: $errors"
        return
    fi
    echo "decoded $1 to the end"
}

check xvid.avi mpeg4 XVID 15
check div3.avi msmpeg4v3 DIV3 10
check uncompressed.avi rawvideo '[0][0][0][0]' 15
check large.avi rawvideo '[0][0][0][0]' 15
# Between a checkpoint's two writes: every frame the index lists, padding
# entries skipped.
check checkpoint_window.avi rawvideo '[0][0][0][0]' 15
check checkpoint_window_odml.avi rawvideo '[0][0][0][0]' 15

# The first RIFF chunk (AVI) must be followed by a second (AVIX) holding the
# rest of the frames.
if [ -s "$folder/large.avi" ] && ! python3 - "$folder/large.avi" <<'PY'; then
import struct, sys
with open(sys.argv[1], "rb") as f:
    riff, size, form = struct.unpack("<4sI4s", f.read(12))
    f.seek(8 + size + (size & 1))
    second = f.read(12)
ok = riff == b"RIFF" and form == b"AVI " and len(second) == 12
ok = ok and second[:4] == b"RIFF" and second[8:] == b"AVIX"
print("large.avi: first RIFF of %d bytes, then %r" % (size, second[8:]))
sys.exit(0 if ok else 1)
PY
    fail large.avi "no OpenDML extension chunk after the first 1 GB"
fi
rm -f "$folder/large.avi"

if [ "$failures" -eq 0 ]; then
    rm -rf "$folder"
fi
exit $((failures > 0))
