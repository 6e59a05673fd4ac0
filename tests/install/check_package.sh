#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# What Debian's own test of the package (debian/tests, run by autopkgtest)
# leaves out: installs the package with dpkg, checks that talvo is
# /usr/bin/talvo, that `apropos histogram` finds it and that the installed
# plot script draws the installed example's histogram, then removes the
# package and checks that none of its files is left. Needs root and a machine
# where talvo is not installed otherwise.
#   usage: check_package.sh PACKAGE.deb
set -u
package=$(realpath "$1")
[ "$(id -u)" = 0 ] || { echo "needs root to install a package"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"; dpkg -r talvo >/dev/null 2>&1' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

dpkg -i "$package" >/dev/null || { echo "dpkg -i failed"; exit 1; }
dpkg -L talvo >"$work/files"
[ "$(command -v talvo)" = /usr/bin/talvo ] || fail "talvo is not /usr/bin/talvo"

# Found by what it does, not only by its name.
apropos histogram 2>/dev/null | grep -q '^talvo (1) ' || fail "apropos histogram does not find talvo"
if command -v gnuplot >/dev/null; then
    (cd "$work" && gnuplot -e "file='/usr/share/doc/talvo/examples/histogram.txt'; out='plot.png'" \
        /usr/share/talvo/plot-histogram.gp) && [ -s "$work/plot.png" ] ||
        fail "the installed plot script did not plot"
fi

dpkg -r talvo >/dev/null || fail "dpkg -r failed"
dpkg -s talvo >/dev/null 2>&1 && fail "dpkg still lists talvo"
while read -r path; do
    [ -f "$path" ] || [ -L "$path" ] && fail "left behind: $path"
done <"$work/files"
[ -d /usr/share/talvo ] && fail "left behind: /usr/share/talvo"
[ -d /usr/share/doc/talvo ] && fail "left behind: /usr/share/doc/talvo"
[ "$failures" = 0 ] && echo "package installed, found, plotted and removed cleanly"
exit $((failures > 0))
