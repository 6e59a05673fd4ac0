#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The worked example: writes the data file, runs talvo on it with the answers
# in answers.txt (its console goes to console.txt), and draws the histogram
# with the checkout's gnuplot script, contrib/plot-histogram.gp.
#   make-example.sh TALVO          remakes the example's files in examples/
#   make-example.sh --check TALVO  remakes them in a scratch folder and fails
#                                  unless the data, the console, the histogram
#                                  and the log are the bytes kept in examples/
set -u
check=no
if [ "${1:-}" = --check ]; then check=yes; shift; fi
[ $# = 1 ] || { echo "usage: make-example.sh [--check] TALVO"; exit 2; }
talvo=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
if [ $check = yes ]; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
else
    out=$here
fi

bash "$here/make-data.sh" >"$out/temperature.txt" || { echo "make-data.sh failed"; exit 1; }
status=0
(cd "$out" && "$talvo" <"$here/answers.txt" >console.txt) || status=$?
[ "$status" = 0 ] || { echo "talvo ended with status $status"; exit 1; }

if [ $check = yes ]; then
    failures=0
    for file in temperature.txt console.txt histogram.txt talvo.log; do
        cmp "$out/$file" "$here/$file" || { echo "FAIL: $file is not the one kept in examples/"; failures=1; }
    done
    [ $failures = 0 ] && echo "the example gives the same bytes"
    exit $failures
fi
if command -v gnuplot >/dev/null; then
    (cd "$out" && gnuplot -e "file='histogram.txt'; out='histogram.png'" "$here/../contrib/plot-histogram.gp")
else
    echo "gnuplot is missing (Debian package gnuplot-nox): histogram.png not drawn"
fi
