#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the Debian package with dpkg, runs the README's worked session with
# the installed talvo (the console and both files must be the worked example's
# bytes), checks that `man talvo` renders and names the installed plot script,
# that `apropos histogram` finds talvo, and that the plot script draws, then
# removes the package and checks that none of its files is left. Needs root and a machine where talvo is not installed otherwise.
#   usage: check_package.sh PACKAGE.deb
set -u
package=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
worked=$here/../e2e/cases/worked-run
[ "$(id -u)" = 0 ] || { echo "needs root to install a package"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"; dpkg -r talvo >/dev/null 2>&1' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

dpkg -i "$package" >/dev/null || { echo "dpkg -i failed"; exit 1; }
dpkg -L talvo >"$work/files"
[ "$(command -v talvo)" = /usr/bin/talvo ] || fail "talvo is not /usr/bin/talvo"

mkdir "$work/run" && cp "$worked/input/data.txt" "$work/run/"
(cd "$work/run" && talvo <"$worked/answers" >stdout 2>stderr)
status=$?
[ "$status" = 0 ] || fail "worked session ended with status $status"
cmp -s "$work/run/stdout" "$worked/expected/stdout" || fail "worked session: console differs"
[ -s "$work/run/stderr" ] && fail "worked session wrote to standard error"
for file in hist.txt talvo.log; do
    cmp -s "$work/run/$file" "$worked/expected/files/$file" || fail "worked session: $file differs"
done

rendered=$(MANWIDTH=80 man talvo 2>&1)
grep -q 'EXIT STATUS' <<<"$rendered" || fail "man talvo did not render"
grep -q '/usr/share/talvo/plot-histogram.gp' <<<"$rendered" || fail "man talvo does not name the plot script"
# Found by what it does, not only by its name.
apropos histogram 2>/dev/null | grep -q '^talvo (1) ' || fail "apropos histogram does not find talvo"
if command -v gnuplot >/dev/null; then
    (cd "$work/run" && gnuplot -e "file='hist.txt'" /usr/share/talvo/plot-histogram.gp) &&
        [ -s "$work/run/hist.txt.png" ] || fail "the installed plot script did not plot"
fi

dpkg -r talvo >/dev/null || fail "dpkg -r failed"
dpkg -s talvo >/dev/null 2>&1 && fail "dpkg still lists talvo"
while read -r path; do
    [ -f "$path" ] || [ -L "$path" ] && fail "left behind: $path"
done <"$work/files"
[ -d /usr/share/talvo ] && fail "left behind: /usr/share/talvo"
[ -d /usr/share/doc/talvo ] && fail "left behind: /usr/share/doc/talvo"
[ "$failures" = 0 ] && echo "package installed, ran, rendered and removed cleanly"
exit $((failures > 0))
