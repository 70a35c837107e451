#!/usr/bin/env bash
# Makes a Wine prefix ready for the viewer: created once, fonts that render
# Hangul in place of the faces the program uses, no crash dialog that would
# hold a test run hostage, and top-level windows that Wine does not hand to a
# window manager (the virtual display has none). Safe to call from several
# processes at once. The ready mark names what is set, so a prefix made before
# a setting was added is made again.
#
# wine-prefix.sh PREFIX [--managed]: with --managed the prefix keeps Wine's
# managed windows. The prefix whose programs run on Wine virtual desktops needs
# it: unmanaged, its desktop process on the shared display takes the focus
# from the other prefix's windows (a minimised viewer came straight back).
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh PREFIX [--managed]}
managed=${2:-}
mkdir -p "$(dirname "$prefix")"
exec 8>"$prefix.lock"
flock 8
ready=$prefix/.zvp-ready-v2${managed:+-managed}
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
# Without a window manager on the virtual display, Wine waits up to 2 s for one
# to withdraw each managed window it hides; unmanaged windows close at once.
if [ "$managed" != --managed ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
fi
wineserver -w
touch "$ready"
