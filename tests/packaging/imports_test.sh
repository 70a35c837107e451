#!/usr/bin/env bash
# Every DLL that a file of the package imports must either ship in the package
# or be part of every Windows from 7 on; anything else (a compiler runtime, a
# newer system's DLL) stops the program at start on a user's machine.
# imports_test.sh PACKAGE_FOLDER
set -uo pipefail
folder=$1
# DLLs of Windows 7's System32 that a program may rely on.
system_dlls=" advapi32.dll avifil32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll
 dwmapi.dll gdi32.dll gdiplus.dll imm32.dll kernel32.dll msimg32.dll msvcrt.dll msvfw32.dll
 ole32.dll oleaut32.dll psapi.dll rpcrt4.dll secur32.dll setupapi.dll shell32.dll shlwapi.dll
 user32.dll userenv.dll uxtheme.dll version.dll winmm.dll winspool.drv ws2_32.dll "
failures=0
checked=0
shopt -s nullglob
for file in "$folder"/*.exe "$folder"/*.dll; do
    checked=$((checked + 1))
    imports=$(i686-w64-mingw32-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
    [ -n "$imports" ] || { echo "FAIL: $(basename "$file") imports nothing (not a PE file?)"; failures=$((failures + 1)); }
    for dll in $imports; do
        lower=${dll,,}
        [[ "$system_dlls" == *" $lower "* ]] && continue
        ls "$folder" | grep -qixF "$dll" && continue
        echo "FAIL: $(basename "$file") imports $dll, which is neither in the package nor a Windows 7 system DLL"
        failures=$((failures + 1))
    done
done
[ "$checked" -gt 0 ] || { echo "FAIL: no executable or DLL in $folder"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "$checked files: every import is in the package or a system DLL"
[ "$failures" -eq 0 ]
