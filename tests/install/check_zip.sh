#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Checks a Windows .zip as a Windows user meets it, unpacked under Wine: one
# folder holding talvo.exe (for the package's architecture), the licence, the
# guide for Windows (README-Windows.txt), the plot script, the manual as text
# and the worked example; the manual is the page's Windows text in printable
# ASCII with CR LF line ends (no backspace overstrike), and `talvo.exe --help`
# names it and the guide, and no Unix command; the example, run in its folder as the guide says (`cd examples`,
# then `..\talvo.exe < answers.txt` in cmd) with its histogram and log
# deleted first, shows the console and writes the histogram and the log that
# the package holds, byte for byte. The guide is checked by check_guide.py:
# its text, the files it names and its table of statuses, and, in the 64-bit
# package, every command it gives for cmd, run under Wine. The 32-bit package
# (named ...-windows-x86.zip) runs under Wine's 32-bit loader (see
# tests/windows/wine32.sh: as root, a minute a start), too slow for the
# guide's commands, which are the same in both packages.
#   usage: check_zip.sh PACKAGE.zip
set -u
package=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
. "$here/../windows/wine.sh"
name=$(basename "$package" .zip)
case $name in
    *-windows-x86) program='PE32 executable (console) Intel 80386' ;;
    *-windows-x86_64) program='PE32+ executable (console) x86-64' ;;
    *) echo "not a Windows package: $package"; exit 1 ;;
esac
trap "exit 143" TERM INT
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Everything in one folder named as the package.
contents=$(unzip -Z1 "$package" | grep -v '/$' | sort | tr '\n' ' ')
expected=
for file in LICENSE README-Windows.txt examples/answers.txt examples/console.txt examples/histogram.png \
    examples/histogram.txt examples/talvo.log examples/temperature.txt plot-histogram.gp talvo.exe talvo.txt; do
    expected+="$name/$file "
done
[ "$contents" = "$expected" ] || { echo "$package holds: $contents"; rm -rf "$work"; exit 1; }
unzip -q "$package" -d "$work/shipped"
unzip -q "$package" -d "$work/unpacked"
folder=$work/unpacked/$name
file -b "$folder/talvo.exe" | grep -q "^$program" || fail "talvo.exe is $(file -b "$folder/talvo.exe")"
manual=$folder/talvo.txt
[ "$(tr -d '\r\n -~' <"$manual" | wc -c)" = 0 ] || fail "talvo.txt holds more than printable ASCII and line ends"
[ "$(tr -cd '\r' <"$manual" | wc -c)" = "$(tr -cd '\n' <"$manual" | wc -c)" ] && ! grep -q $'[^\r]$' "$manual" ||
    fail "talvo.txt has a line end other than CR LF"
grep -qF 'EXIT STATUS' "$manual" && grep -qF '..\talvo.exe < answers.txt' "$manual" ||
    fail "talvo.txt is not the manual page's Windows text"

if [ "$name" != "${name%-x86}" ]; then
    . "$here/../windows/wine32.sh"
    wine32_start || { rm -rf "$work"; exit 1; }
    trap 'wine32_finish; rm -rf "$work"' EXIT
else
    wine_scratch_prefix
    trap 'wine_finish; rm -rf "$work"' EXIT
fi
if [ "$name" != "${name%-x86}" ]; then
    python3 "$here/check_guide.py" "$folder/README-Windows.txt" "$work/shipped/$name" "$name.zip" ||
        fail "the guide"
else
    guide_start=$SECONDS
    python3 "$here/check_guide.py" "$folder/README-Windows.txt" "$work/shipped/$name" "$name.zip" --run "$WINE" ||
        fail "the guide"
    echo "the guide's commands in $((SECONDS - guide_start)) s"
fi
"$WINE" "$folder/talvo.exe" --help | tr -d '\r' >"$work/help.out"
grep -qx 'The manual is talvo.txt and the guide for Windows users README-Windows.txt,' "$work/help.out" &&
    ! grep -qE 'man talvo|printf|/usr/' "$work/help.out" ||
    fail "talvo.exe --help does not name talvo.txt and the guide, or gives a command cmd lacks"

rm "$folder/examples/histogram.txt" "$folder/examples/talvo.log"
# cmd reads the answers; talvo.exe's standard output is a pipe (see tests/e2e/run_case.sh).
(cd "$folder/examples" && "$WINE" cmd /c '..\talvo.exe < answers.txt' | cat >"$work/console.out"
 exit "${PIPESTATUS[0]}") || fail "the example ended with status $?"
cmp "$work/console.out" "$work/shipped/$name/examples/console.txt" || fail "the example's console differs"
for file in histogram.txt talvo.log; do
    cmp "$folder/examples/$file" "$work/shipped/$name/examples/$file" || fail "the example's $file differs"
done
[ "$failures" = 0 ] && echo "$name: contents, manual, guide, --help and example checked"
exit $((failures > 0))
