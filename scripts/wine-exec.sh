#!/usr/bin/env bash
# Runs one Windows program under Wine: the build's own prefix (made on first
# use), no Wine debug chatter, and a private virtual display when none is set.
# ctest uses it as the cross-compiling emulator.
# wine-exec.sh [--prefix PREFIX] PROGRAM ARGS...
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=${WINEPREFIX:-$here/../build/windows/wineprefix}
if [ "${1:-}" = --prefix ]; then
    prefix=$2
    shift 2
fi
"$here/wine-prefix.sh" "$prefix" || exit 1
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}

# follow COMMAND...: runs the command with its output going to a file that is
# shown as it grows. A Wine program may start Wine's own background processes
# (the desktop's explorer, services), which inherit its output and outlive it;
# on a pipe they would hold it open and a reader such as ctest would wait for
# them until its time-out. A file they may keep.
follow() {
    local out pid status
    out=$(mktemp) || return 1
    "$@" >"$out" 2>&1 </dev/null &
    pid=$!
    trap 'kill "$pid" 2>/dev/null' INT TERM
    tail -s 0.1 -n +1 -f --pid="$pid" "$out"
    wait "$pid"
    status=$?
    trap - INT TERM
    rm -f "$out"
    return "$status"
}

# run_wine ARGS: runs the program. When ctest asks a test program for its
# list of tests, one listing that hangs would abort the whole test run, so a
# listing gets a bounded time per attempt and is tried again when it hangs.
run_wine() {
    local arg listing=0
    for arg in "$@"; do
        [ "$arg" = --gtest_list_tests ] && listing=1
    done
    if [ "$listing" -eq 0 ]; then
        follow wine "$@"
        return
    fi
    local out status attempt
    out=$(mktemp)
    for attempt in 1 2 3; do
        timeout -k 5 "${ZVP_LIST_TIMEOUT:-50}" wine "$@" >"$out" 2>"$out.err" </dev/null
        status=$?
        [ "$status" -ne 124 ] && [ "$status" -ne 137 ] && break
        echo "wine-exec: listing attempt $attempt did not end; trying again" >&2
    done
    cat "$out"
    cat "$out.err" >&2
    rm -f "$out" "$out.err"
    return "$status"
}

if [ -n "${DISPLAY:-}" ]; then
    run_wine "$@"
    exit
fi

# No display: a private Xvfb for this one program, torn down afterwards.
exec 7< <(Xvfb -displayfd 1 -screen 0 "${ZVP_SCREEN:-1280x1024x24}" -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 10 number <&7 || { echo "wine-exec: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number
run_wine "$@"
status=$?
wineserver -k 2>/dev/null
kill "$xvfb_pid" 2>/dev/null
exit $status
