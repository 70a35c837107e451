#!/usr/bin/env bash
# The release as a Windows user meets it, in a fresh Wine prefix of its own:
# the installer installs silently, the installed program starts with the
# virtual camera and shows its window, Add/Remove Programs lists it with its
# fields, and the silent uninstaller leaves nothing behind but the user's
# Quick Save pictures and settings. Then the portable zip runs from the folder
# it unpacks to, and does not start, without crashing, when a DLL is missing
# or is the wrong one.
# install_test.sh INSTALLER PORTABLE_ZIP WORK_DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
installer=$1 zip=$2 work=$(realpath -m "$3")
version=1.0.2.8
product="ZVP View Panel"
title="ZVP View Panel - USB2.0 High Speed Mode"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No menu entries of the host desktop: the Start menu shortcut is checked in
# the prefix itself.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
# A display of its own: the window looked for is told by its title, which a
# viewer of another test on a shared display would have too.
source "$root/scripts/virtual-display.sh"
start_virtual_display 1280x1024x24 || exit 1
cleanup() {
    wineserver -k 2>/dev/null
    stop_virtual_display
}
trap cleanup EXIT
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX" || exit 1

install_dir=$WINEPREFIX/drive_c/Program\ Files\ \(x86\)/$product
shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/$product.lnk
uninstall_key="HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
settings_key="HKCU\\Software\\QMT_4170KrA"

# reg_value KEY NAME: the value's data as reg.exe shows it.
reg_value() {
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 \{1,\}REG_[A-Z_]* \{1,\}//p"
}

# shows_main_window EXE [ENV...]: starts EXE from its folder with the virtual
# camera, waits for the main window, leaves a screenshot and closes it again.
# Fails when the window does not come within a minute.
shows_main_window() {
    local exe=$1 name=$2 shown=1
    (cd "$(dirname "$exe")" && ZVP_VIRTUAL_CAMERA=usb2 wine "$exe" >"$work/$name.log" 2>&1) &
    local pid=$!
    for _ in $(seq 1 120); do
        if xdotool search --name "^$title\$" >/dev/null 2>&1; then
            shown=0
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.5
    done
    sleep 1
    import -window root "$work/$name.png" 2>/dev/null
    # Forced: the test is about the package, not about how the program ends.
    wine taskkill /f /im "${exe##*[\\/]}" >/dev/null 2>&1
    timeout 20 tail --pid="$pid" -f /dev/null || kill "$pid" 2>/dev/null
    timeout 20 wineserver -w
    return "$shown"
}

echo "== silent install"
timeout 120 wine "$installer" /S || fail "the silent install exited with status $?"
timeout 60 wineserver -w
expected=$( (cd "$(dirname "$zip")/stage/ZvpViewPanel-$version" && ls; echo QuickCap; echo uninstall.exe) | sort)
actual=$(ls "$install_dir" 2>/dev/null | sort)
[ "$actual" = "$expected" ] || fail "installed files differ: $(diff <(echo "$expected") <(echo "$actual") | tr '\n' ' ')"
[ -f "$shortcut" ] || fail "no Start menu shortcut at $shortcut"
while IFS='|' read -r name want; do
    got=$(reg_value "$uninstall_key" "$name")
    [ "$got" = "$want" ] || fail "Add/Remove entry $name is '$got', expected '$want'"
done <<EOF_FIELDS
DisplayName|$product
DisplayVersion|$version
Publisher|ZVP Software Team
DisplayIcon|C:\\Program Files (x86)\\$product\\ZvpViewPanel.exe,0
UninstallString|"C:\\Program Files (x86)\\$product\\uninstall.exe"
QuietUninstallString|"C:\\Program Files (x86)\\$product\\uninstall.exe" /S
EOF_FIELDS
size=$(reg_value "$uninstall_key" EstimatedSize)
on_disk=$(du -sk "$install_dir" | cut -f1)
if [ -z "$size" ] || [ $((size)) -lt $((on_disk * 3 / 4)) ] || [ $((size)) -gt $((on_disk * 5 / 4)) ]; then
    fail "Add/Remove entry EstimatedSize is '$size' KB for $on_disk KB on disk"
fi

echo "== the installed program"
shows_main_window "C:\\Program Files (x86)\\$product\\ZvpViewPanel.exe" installed ||
    fail "the installed program showed no main window (see $work/installed.log)"
[ -n "$(reg_value "$settings_key" QuickCap)" ] || fail "the installed program wrote no settings"

echo "== silent uninstall"
# A Quick Save picture of the user's: the uninstaller must keep it.
mkdir -p "$install_dir/QuickCap"
echo picture >"$install_dir/QuickCap/20260101_120000.jpg"
timeout 120 wine "C:\\Program Files (x86)\\$product\\uninstall.exe" /S || fail "the silent uninstall exited with status $?"
# The uninstaller runs on from a copy of itself; wait for it to end.
timeout 60 wineserver -w
left=$(cd "$install_dir" 2>/dev/null && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./QuickCap ./QuickCap/20260101_120000.jpg " ] || fail "the uninstall left '$left' in the program's folder"
[ ! -e "$shortcut" ] || fail "the uninstall left the Start menu shortcut"
wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall left the Add/Remove entry"
# Silently it does not remove the settings: the question's default is No.
wine reg query "$settings_key" >/dev/null 2>&1 || fail "the silent uninstall removed the settings"

echo "== portable zip"
portable=$work/portable
python3 -m zipfile -e "$zip" "$portable" || fail "the zip does not unpack"
folder=$portable/ZvpViewPanel-$version
shows_main_window "$folder/ZvpViewPanel.exe" portable ||
    fail "the unpacked program showed no main window (see $work/portable.log)"

echo "== a missing or wrong DLL"
# CASE|what to do to the DLLs
while IFS='|' read -r case break_it; do
    copy=$work/$case
    cp -r "$folder" "$copy"
    (cd "$copy" && eval "$break_it")
    # The loader's own refusal: the program must not get as far as a window.
    (cd "$copy" && ZVP_VIRTUAL_CAMERA=usb2 WINEDEBUG=err+module timeout 60 wine ./ZvpViewPanel.exe \
        >"$work/$case.log" 2>&1)
    status=$?
    timeout 20 wineserver -w
    [ "$status" -ne 0 ] || fail "$case: the program started and ended with status 0"
    [ "$status" -ne 124 ] || fail "$case: the program was still running after a minute"
    grep -q "import_dll" "$work/$case.log" || fail "$case: no loader refusal in $work/$case.log"
    grep -qi "unhandled exception\|page fault\|winedbg" "$work/$case.log" && fail "$case: the program crashed"
done <<'EOF_CASES'
missing-avcodec|rm avcodec-*.dll
truncated-avutil|for f in avutil-*.dll; do head -c 4096 "$f" >cut && mv cut "$f"; done
EOF_CASES

[ "$failures" -eq 0 ] && echo "installer, uninstaller and portable zip behave"
[ "$failures" -eq 0 ]
