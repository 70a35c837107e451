#!/usr/bin/env bash
# Mounts (or unmounts) a 120 KB tmpfs volume at FOLDER for a recording test
# that fills it up. Mounting needs root; where it cannot be done, FOLDER.status
# says why and the test skips with that message.
# Usage: small_volume.sh mount|unmount FOLDER
set -uo pipefail
action=${1:?usage: small_volume.sh mount|unmount FOLDER}
folder=${2:?usage: small_volume.sh mount|unmount FOLDER}
status=$folder.status
if mountpoint -q "$folder" 2>/dev/null; then
    umount "$folder" || exit 1
fi
rm -f "$status"
if [ "$action" = unmount ]; then
    rmdir "$folder" 2>/dev/null
    exit 0
fi
mkdir -p "$folder"
if error=$(mount -t tmpfs -o size=120k zvp-small-volume "$folder" 2>&1); then
    echo mounted >"$status"
else
    echo "cannot mount a small volume here (mount needs root): $error" >"$status"
fi
exit 0
