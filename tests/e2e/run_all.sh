#!/usr/bin/env bash
# Runs every end-to-end case on one platform and closes with a count.
#   usage: run_all.sh PLATFORM TALVO      (PLATFORM: posix or windows)
# For windows, TALVO is talvo.exe; Wine gets a scratch prefix of its own
# (its server stopped and the prefix, with the temporary folders of the run,
# removed at the end) unless WINEPREFIX is set.
set -u
platform=$1
talvo=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
if [ "$platform" = windows ]; then
    WINE=${WINE:-$(dpkg -L wine64 2>/dev/null | grep '/wine64$' | head -n 1)}
    export WINE WINEDEBUG=-all
    if [ -z "${WINEPREFIX:-}" ]; then
        # A scratch prefix, and a scratch TMPDIR for the folder that the wine
        # server makes for its socket; both go once the server has ended.
        wine_work=$(mktemp -d)
        mkdir "$wine_work/prefix" "$wine_work/tmp"
        export WINEPREFIX=$wine_work/prefix TMPDIR=$wine_work/tmp
        wineserver=$(dpkg -L wine64 2>/dev/null | grep '/wineserver64$' | head -n 1)
        trap '"$wineserver" -k 2>/dev/null; "$wineserver" -w 2>/dev/null; rm -rf "$wine_work"' EXIT
    fi
    "$WINE" wineboot -i >/dev/null 2>&1
fi
passed=0 failed=0 skipped=0
for case_dir in "$here"/cases/*/; do
    bash "$here/run_case.sh" "$talvo" "$case_dir" "$platform"
    case $? in
    0) passed=$((passed + 1)) ;;
    77) skipped=$((skipped + 1)) ;;
    *) failed=$((failed + 1)) ;;
    esac
done
echo "$platform: $passed passed, $failed failed, $skipped skipped"
[ "$failed" = 0 ]
