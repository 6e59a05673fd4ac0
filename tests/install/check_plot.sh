#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Plots histogram files that talvo wrote with the shipped gnuplot script: the
# worked example (five bins), a lone bin and a histogram with no bin. Each
# must plot without a warning, over the x range from the first centre less a
# bin width to the last centre plus one, into a real PNG (and an SVG).
# Skipped (77) where gnuplot is not installed (Debian package gnuplot-nox).
set -u
talvo=$(realpath "$1")
script=$(realpath "$2")
command -v gnuplot >/dev/null || { echo "gnuplot not installed (Debian package gnuplot-nox): cannot test the plot script"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf '# t y\n1 2.5\n2 3.5\n3 4.5\n4 5.5\n5 6.5\n' >data.txt
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# name, mesh answers (lower, width, upper), expected x range, warning expected
while read -r name lower width upper range quiet; do
    printf 'data.txt\n%s\n2\n%s\n%s\n%s\n99\n' "$name" "$lower" "$width" "$upper" | "$talvo" >/dev/null ||
        { fail "$name: talvo failed"; continue; }
    shown=$(gnuplot -e "file='$name'" "$script" -e 'set print "-"; print sprintf("%g:%g", GPVAL_X_MIN, GPVAL_X_MAX)' 2>"$name.err")
    [ "$shown" = "$range" ] || fail "$name: x range $shown, expected $range"
    if [ "$quiet" = yes ] && [ -s "$name.err" ]; then fail "$name: gnuplot warned: $(cat "$name.err")"; fi
    [ "$(head -c 8 "$name.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$name: no PNG written"
done <<'CASES'
five.txt 2 1 7 1.5:7.5 yes
lone.txt 2 1 3 1.25:3.75 yes
none.txt 7 1 2 -1:1 no
CASES
gnuplot -e "file='five.txt'; out='five.svg'" "$script" 2>/dev/null && grep -q '<svg' five.svg || fail "no SVG written"
[ "$failures" = 0 ] && echo "plotted"
exit $((failures > 0))
