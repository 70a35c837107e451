#!/usr/bin/env bash
# The release's notices must name what was really built: FFmpeg's configure
# line exactly as the dependency build runs it, the Debian source versions it
# was built from, and every FFmpeg DLL that ships.
# notices_test.sh DEPS_PREFIX
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deps=$1
notices=$root/THIRD-PARTY-NOTICES.txt
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

configure=$(sed -n '/^\.\/configure /,/[^\\]$/p' "$root/scripts/build-deps.sh" | sed 's/ >&2$//')
[ -n "$configure" ] || fail "no FFmpeg configure line found in scripts/build-deps.sh"
grep -qxF -- "$(head -n 1 <<<"$configure")" "$notices" &&
    python3 - "$notices" "$configure" <<'PY' || fail "the FFmpeg configure line in the notices differs from scripts/build-deps.sh"
import sys
sys.exit(0 if sys.argv[2] in open(sys.argv[1], encoding="utf-8").read() else 1)
PY

sources=$deps/share/zvp-sources.txt
if [ -f "$sources" ]; then
    while read -r package version; do
        grep -qF "\"$package\", version" "$notices" || fail "the notices do not name the source package $package"
        grep -qF "$version" "$notices" || fail "the notices do not name $package $version, the version built"
    done <"$sources"
else
    fail "$sources is missing: the dependency build did not record its sources"
fi

dlls=0
for dll in "$deps"/bin/*.dll; do
    [ -e "$dll" ] || continue
    dlls=$((dlls + 1))
    grep -qF "$(basename "$dll")" "$notices" || fail "the notices do not name $(basename "$dll")"
done
[ "$dlls" -gt 0 ] || fail "no DLL under $deps/bin"

[ "$failures" -eq 0 ] && echo "notices match the dependency build"
[ "$failures" -eq 0 ]
