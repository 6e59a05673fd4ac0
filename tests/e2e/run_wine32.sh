#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs some end-to-end cases against the 32-bit talvo.exe under Wine, on a
# machine whose kernel runs no 32-bit program (see tests/windows/wine32.sh).
# Each start takes a minute or more there, so only the cases named are run,
# each timed. The prefix is a scratch one, gone at the end with the server's
# temporary folder.
#   usage: run_wine32.sh TALVO_EXE CASE_NAME...
set -u
talvo=$(realpath "$1")
shift
here=$(dirname "$(realpath "$0")")
. "$here/../windows/wine.sh"
. "$here/../windows/wine32.sh"
. "$here/tally.sh"
trap "exit 143" TERM INT

start=$SECONDS
wine32_start || exit 1
for name in "$@"; do
    case_start=$SECONDS
    bash "$here/run_case.sh" "$talvo" "$here/cases/$name" windows
    tally $?
    echo "  ($name: $((SECONDS - case_start)) s)"
done
echo "in $((SECONDS - start)) s"
tally_report "windows 32-bit" && [ "$passed" -gt 0 ]
