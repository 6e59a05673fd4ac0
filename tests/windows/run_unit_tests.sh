#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs every unit-test program of a cross-built Windows tree under Wine, each
# whole in one process, and closes with a count of the programs that passed.
#   usage: run_unit_tests.sh BUILD_DIR      (the windows preset's build-windows)
# Extra arguments go to every program (--gtest_filter=..., for instance).
set -u
build=$(realpath "$1")
shift
here=$(dirname "$(realpath "$0")")
. "$here/wine.sh"
wine_scratch_prefix
passed=0 failed=0
for program in "$build"/tests/*_tests.exe; do
    name=$(basename "$program" .exe)
    log=$(mktemp)
    # From the build folder, as CTest runs the tests on Linux.
    # Its lines end in CR LF there.
    (cd "$build/tests" && "$WINE" "$program" "$@" 2>&1) | tr -d '\r' >"$log"
    # A program that ended early (an exit that its test's child run did not
    # catch) prints no closing line: that is a failure too.
    if [ "${PIPESTATUS[0]}" = 0 ] && grep -q '^\[==========\] .* ran\.' "$log"; then
        passed=$((passed + 1))
        ran=$(grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$log")
        skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?, listed below:$/\1/p' "$log")
        echo "passed: $name ($ran, ${skipped:-0} skipped)"
        # A skipped test says why.
        grep -A1 ': Skipped$' "$log" | grep -v -e '^--$' -e ': Skipped$' | sed 's/^/    skipped: /' 
    else
        failed=$((failed + 1))
        echo "FAILED: $name"
        cat "$log"
    fi
    rm -f "$log"
done
echo "windows unit tests: $passed programs passed, $failed failed"
[ "$failed" = 0 ]
