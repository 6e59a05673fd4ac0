#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the build into a scratch prefix and checks what lands there: the
# program runs, the plot script and the documents are in place, and the
# manual page shows the version and the installed plot script, and renders
# with no warning (with groff from groff-base and man from man-db). The
# program runs under $TALVO_EMULATOR when the build needs one.
#   usage: check_install.sh BUILD_DIR VERSION
set -u
build=$(realpath "$1")
version=$2
for tool in groff:groff-base man:man-db; do
    command -v "${tool%%:*}" >/dev/null ||
        { echo "${tool%%:*} is missing: install the Debian package ${tool#*:} to run this test"; exit 1; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "install failed"; exit 1; }
for file in bin/talvo share/man/man1/talvo.1.gz share/talvo/plot-histogram.gp share/doc/talvo/README.md \
    share/doc/talvo/copyright; do
    [ -f "$prefix/$file" ] || { echo "$file missing"; exit 1; }
done
status=0
${TALVO_EMULATOR:-} "$prefix/bin/talvo" </dev/null >/dev/null 2>&1 || status=$?
[ "$status" = 24 ] || { echo "installed talvo ended with $status, expected 24 on empty input"; exit 1; }
page=$(gzip -dc "$prefix/share/man/man1/talvo.1.gz")
warnings=$(groff -ww -z -man <<<"$page" 2>&1)
[ -z "$warnings" ] || { echo "groff warnings:"; echo "$warnings"; exit 1; }
rendered=$(MANWIDTH=80 man -l "$prefix/share/man/man1/talvo.1.gz" 2>&1)
grep -q 'EXIT STATUS' <<<"$rendered" || { echo "man -l did not render the page"; exit 1; }
grep -q "talvo $version" <<<"$rendered" || { echo "the page does not show version $version"; exit 1; }
grep -q "$prefix/share/talvo/plot-histogram.gp" <<<"$rendered" ||
    { echo "the page does not name the plot script where it was installed"; exit 1; }
echo "installed and rendered"
