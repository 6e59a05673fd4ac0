#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs every end-to-end case on one platform and closes with a count.
#   usage: run_all.sh PLATFORM TALVO      (PLATFORM: posix or windows)
# For windows, TALVO is talvo.exe; Wine gets a scratch prefix of its own
# unless WINEPREFIX is set (see tests/windows/wine_prefix.sh).
set -u
platform=$1
talvo=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
[ "$platform" = windows ] && . "$here/../windows/wine_prefix.sh"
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
