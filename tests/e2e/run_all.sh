#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs every end-to-end case on one platform and closes with a count.
#   usage: run_all.sh PLATFORM TALVO      (PLATFORM: posix or windows)
# For windows, TALVO is talvo.exe; Wine gets a scratch prefix of its own
# unless WINEPREFIX is set (see tests/windows/wine.sh).
set -u
platform=$1
talvo=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/tally.sh"
if [ "$platform" = windows ]; then
    . "$here/../windows/wine.sh"
    wine_scratch_prefix
fi
for case_dir in "$here"/cases/*/; do
    bash "$here/run_case.sh" "$talvo" "$case_dir" "$platform"
    tally $?
done
tally_report "$platform"
