#!/usr/bin/env bash
# Makes the two downloads of a release from a built program: the installer
# (NSIS) and the portable zip, both holding the same staged folder.
# make-packages.sh OUT_DIR VERSION EXE ICON DLL...
set -euo pipefail
out=$1 version=$2 exe=$3 icon=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
name=ZvpViewPanel-$version
stage=$out/stage/$name

rm -rf "$out/stage"
mkdir -p "$stage"
cp "$exe" "$@" "$stage/"
# Notepad before Windows 10 shows a text without carriage returns as one line.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
crlf "$root/LICENSE" "$stage/LICENSE.txt"
crlf "$root/THIRD-PARTY-NOTICES.txt" "$stage/THIRD-PARTY-NOTICES.txt"
crlf "$here/README.txt" "$stage/README.txt"

# The installer installs, and its uninstaller removes, exactly these files.
files=$out/stage/files.nsh
{
    echo '!macro ZVP_INSTALL_FILES'
    for file in "$stage"/*; do
        echo "    File \"$file\""
    done
    echo '!macroend'
    echo '!macro ZVP_DELETE_FILES'
    for file in "$stage"/*; do
        echo "    Delete \"\$INSTDIR\\$(basename "$file")\""
    done
    echo '!macroend'
} >"$files"

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DFILES="$files" \
    -DICON="$icon" -DOUTFILE="$out/$name-setup.exe" "$here/installer.nsi"

rm -f "$out/$name-portable.zip"
(cd "$out/stage" && cmake -E tar cf "$out/$name-portable.zip" --format=zip "$name")
