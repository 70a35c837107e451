#!/usr/bin/env python3
"""Reads the recording the pen scenario kept with the system's own FFmpeg:
every frame decodes without an error, and a frame shows the pen's line
along the drag and not beside it.

    check_pen_recording.py FOLDER

Exits 77 (skipped) when the scenario kept no recording, 1 on a failure.
Removes the folder when the recording passes.
"""
import os
import shutil
import subprocess
import sys

WIDTH, HEIGHT = 640, 512
# The drag of the scenario, in pixels of the picture, and points beside it.
ON_THE_WAY = [(100, 150), (200, 200), (300, 250), (400, 300), (500, 350)]
AWAY_FROM_IT = [(500, 150), (150, 300)]


def redness(frame, x, y):
    at = (y * WIDTH + x) * 3
    red, green, blue = frame[at], frame[at + 1], frame[at + 2]
    return red - max(green, blue)


def main():
    folder = sys.argv[1]
    path = os.path.join(folder, "drawn.avi")
    if not os.path.exists(path):
        print(f"skipped: no kept recording in {folder} (the pen scenario keeps it)")
        return 77
    errors = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "null", "-"],
                            capture_output=True, text=True).stderr
    if errors:
        print(f"FAIL {path} does not decode cleanly: {errors}")
        return 1
    frame = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vf",
                            r"select=eq(n\,15)", "-frames:v", "1", "-f", "rawvideo",
                            "-pix_fmt", "rgb24", "-"], capture_output=True).stdout
    if len(frame) != WIDTH * HEIGHT * 3:
        print(f"FAIL frame 15 of {path}: {len(frame)} bytes")
        return 1
    failures = [f"no line at {x},{y}" for x, y in ON_THE_WAY if redness(frame, x, y) <= 100]
    failures += [f"red beside the line at {x},{y}" for x, y in AWAY_FROM_IT
                 if redness(frame, x, y) >= 60]
    if failures:
        print("FAIL " + "; ".join(failures))
        return 1
    print(f"ok {path}: decoded, the line on frame 15")
    shutil.rmtree(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
