#!/usr/bin/env bash
# Runs one Windows program under Wine: the build's own prefix (made on first
# use), no Wine debug chatter, and a private virtual display when none is set.
# ctest uses it as the cross-compiling emulator; the run script uses it too.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=${WINEPREFIX:-$here/../build/windows/wineprefix}
if [ "${1:-}" = --prefix ]; then
    prefix=$2
    shift 2
fi
"$here/wine-prefix.sh" "$prefix" || exit 1
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}

if [ -n "${DISPLAY:-}" ]; then
    exec wine "$@"
fi

# No display: a private Xvfb for this one program, torn down afterwards.
exec 7< <(Xvfb -displayfd 1 -screen 0 "${ZVP_SCREEN:-1280x1024x24}" -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 10 number <&7 || { echo "wine-exec: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number
wine "$@"
status=$?
wineserver -k 2>/dev/null
kill "$xvfb_pid" 2>/dev/null
exit $status
