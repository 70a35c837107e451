#!/usr/bin/env bash
# Makes a Wine prefix ready for the viewer: created once, fonts that render
# Hangul in place of the faces the program uses, and no crash dialog that would
# hold a test run hostage. Safe to call from several processes at once. The
# ready mark names what is set, so a prefix made with other settings is made
# again.
#
# Windows stay managed by Wine's X11 driver. Unmanaged windows
# (HKCU\Software\Wine\X11 Driver, Managed=N) close in 0.1 s instead of the
# 2 s Wine waits for a window manager the virtual display does not have, but
# on a shared display a minimised viewer then sometimes came straight back
# and a second program's message box could stay under the first one's window.
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh PREFIX}
mkdir -p "$(dirname "$prefix")"
exec 8>"$prefix.lock"
flock 8
ready=$prefix/.zvp-ready-v3
[ -f "$ready" ] && exit 0

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$prefix"
wineboot -i >/dev/null 2>&1
wineserver -w
for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "MS Sans Serif" Arial Gulim "굴림" Dotum; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d NanumGothic /f \
        >/dev/null 2>&1
done
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
touch "$ready"
