#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs some end-to-end cases against the 32-bit talvo.exe under Wine, on a
# machine whose kernel runs no 32-bit program: Wine starts a 32-bit program
# with its 32-bit loader, an i386 program that qemu-i386-static runs once
# i386_binfmt.sh has registered it (as root; removed again at the end). Each
# start takes a minute or more there, so only the cases named are run, each
# timed. The prefix is a scratch one, gone at the end with the server's
# temporary folder.
#   usage: run_wine32.sh TALVO_EXE CASE_NAME...
set -u
talvo=$(realpath "$1")
shift
here=$(dirname "$(realpath "$0")")
. "$here/../windows/wine.sh"
. "$here/tally.sh"
loader32=$(dpkg -L wine32:i386 2>/dev/null | grep '/lib/wine/wine$' | head -n 1)
[ -n "$loader32" ] || { echo "Wine's 32-bit loader is missing (package wine32:i386)"; exit 1; }
dlls32=$(dirname "$(dpkg -L libwine:i386 2>/dev/null | grep '/i386-windows/kernel32.dll$' | head -n 1)")
[ -e "$dlls32/kernel32.dll" ] || { echo "Wine's 32-bit system DLLs are missing (package libwine:i386)"; exit 1; }
finish() {
    wine_finish
    bash "$here/i386_binfmt.sh" unregister
}
trap "exit 143" TERM INT

start=$SECONDS
# The prefix is a scratch one, made before 32-bit programs can run: Wine
# then leaves out the 32-bit half of its set-up, minutes under emulation.
# That half would fill the 32-bit system folder, where the 32-bit loader
# looks for kernel32.dll and the rest, so the folder gets Wine's 32-bit DLLs here.
unset WINEPREFIX
wine_scratch_prefix
trap finish EXIT
ln -sf "$dlls32"/*.dll "$WINEPREFIX/drive_c/windows/syswow64/"
echo "prefix ready in $((SECONDS - start)) s"
bash "$here/i386_binfmt.sh" register || exit 1
"$loader32" --version >/dev/null 2>&1 || { echo "the i386 loader does not run: $loader32"; exit 1; }
for name in "$@"; do
    case_start=$SECONDS
    bash "$here/run_case.sh" "$talvo" "$here/cases/$name" windows
    tally $?
    echo "  ($name: $((SECONDS - case_start)) s)"
done
echo "in $((SECONDS - start)) s"
tally_report "windows 32-bit" && [ "$passed" -gt 0 ]
