#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the build into a scratch prefix and checks what lands there: the
# program runs and tells its version, the plot script, the documents and the
# worked example are in place, the example run from a copy gives the bytes
# installed beside it, and the manual page shows the version and the
# installed plot script, and renders with no warning (with groff from
# groff-base and man from man-db). The program runs under $TALVO_EMULATOR
# when the build needs one.
#   usage: check_install.sh BUILD_DIR VERSION
set -u
build=$(realpath "$1")
version=$2
for tool in groff:groff-base man:man-db; do
    command -v "${tool%%:*}" >/dev/null ||
        { echo "${tool%%:*} is missing: install the Debian package ${tool#*:} to run this test"; exit 1; }
done
prefix=$(mktemp -d)
run=$(mktemp -d)
trap 'rm -rf "$prefix" "$run"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "install failed"; exit 1; }
for file in bin/talvo share/man/man1/talvo.1.gz share/talvo/plot-histogram.gp share/doc/talvo/README.md \
    share/doc/talvo/copyright share/doc/talvo/examples/{temperature,answers,console,histogram}.txt \
    share/doc/talvo/examples/talvo.log share/doc/talvo/examples/histogram.png; do
    [ -f "$prefix/$file" ] || { echo "$file missing"; exit 1; }
done
status=0
${TALVO_EMULATOR:-} "$prefix/bin/talvo" </dev/null >/dev/null 2>&1 || status=$?
[ "$status" = 24 ] || { echo "installed talvo ended with $status, expected 24 on empty input"; exit 1; }
version_line=$(${TALVO_EMULATOR:-} "$prefix/bin/talvo" --version | head -1)
[ "$version_line" = "talvo $version" ] || { echo "talvo --version says '$version_line'"; exit 1; }
examples=$prefix/share/doc/talvo/examples
cp "$examples"/temperature.txt "$examples"/answers.txt "$run"/
(cd "$run" && ${TALVO_EMULATOR:-} "$prefix/bin/talvo" <answers.txt >console.txt) ||
    { echo "the installed example ended with status $?"; exit 1; }
for file in console.txt histogram.txt talvo.log; do
    cmp -s "$run/$file" "$examples/$file" || { echo "the installed example's $file differs"; exit 1; }
done
page=$(gzip -dc "$prefix/share/man/man1/talvo.1.gz")
warnings=$(groff -ww -z -man <<<"$page" 2>&1)
[ -z "$warnings" ] || { echo "groff warnings:"; echo "$warnings"; exit 1; }
rendered=$(MANWIDTH=80 man -l "$prefix/share/man/man1/talvo.1.gz" 2>&1)
grep -q 'EXIT STATUS' <<<"$rendered" || { echo "man -l did not render the page"; exit 1; }
grep -q "talvo $version" <<<"$rendered" || { echo "the page does not show version $version"; exit 1; }
grep -q "$prefix/share/talvo/plot-histogram.gp" <<<"$rendered" ||
    { echo "the page does not name the plot script where it was installed"; exit 1; }
echo "installed and rendered"
