#!/usr/bin/env bash
# Makes a Wine prefix ready for the viewer: created once, fonts that render
# Hangul in place of the faces the program uses, and no crash dialog that would
# hold a test run hostage. Safe to call from several processes at once. The
# ready mark names what is set, so a prefix made with other settings is made
# again.
#
# Windows are not managed by Wine's X11 driver (HKCU\Software\Wine\X11
# Driver, Managed=N): the virtual display has no window manager, and Wine
# waits up to 2 s for one to withdraw each hidden managed window, which made
# closing the viewer take 4 s instead of 0.1 s.
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh PREFIX}
mkdir -p "$(dirname "$prefix")"
exec 8>"$prefix.lock"
flock 8
ready=$prefix/.zvp-ready-v4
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
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w
touch "$ready"
