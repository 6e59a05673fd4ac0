# SPDX-License-Identifier: Apache-2.0
# Sourced by the end-to-end runners: counts each case's exit status (0 passed,
# 77 skipped, anything else failed) and closes with the count.
#   tally STATUS        counts one case
#   tally_report LABEL  prints "LABEL: P passed, F failed, S skipped" and
#                       succeeds when no case failed
passed=0 failed=0 skipped=0
tally() {
    case $1 in
    0) passed=$((passed + 1)) ;;
    77) skipped=$((skipped + 1)) ;;
    *) failed=$((failed + 1)) ;;
    esac
}
tally_report() {
    echo "$1: $passed passed, $failed failed, $skipped skipped"
    [ "$failed" = 0 ]
}
