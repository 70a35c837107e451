#!/usr/bin/env bash
# Makes a Wine prefix ready for the viewer: created once, fonts that render
# Hangul in place of the faces the program uses, and no crash dialog that would
# hold a test run hostage. Safe to call from several processes at once.
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh PREFIX}
mkdir -p "$(dirname "$prefix")"
exec 8>"$prefix.lock"
flock 8
[ -f "$prefix/.zvp-ready" ] && exit 0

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
touch "$prefix/.zvp-ready"
